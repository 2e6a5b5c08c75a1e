// One call per forms endpoint. A form is named by its uuid everywhere but in
// the company list and deletion, which take its numeric id; every path
// segment is encoded, so a value from the address cannot leave its place.
import { apiClient, ApiError, apiErrorData, toApiError } from "../../core/api";
import { parseDesign, parseFormList, parseFormStage, parsePreview, parseSubmissions, type DistributionType, type SelectedFields } from "./form-records";

const seg = (value: string | number) => encodeURIComponent(String(value));

/**
 * The failure as status, message and path (and the service's own message): what the reporter and the log
 * may keep. The client's own error carries the request with its token.
 */
async function call<T>(method: string, path: string, run: () => Promise<{ data: unknown }>, read: (body: unknown) => T): Promise<T> {
  let body: unknown;
  try {
    body = (await run()).data;
  } catch (failure) {
    const error = toApiError(failure, { form: "errors-or-error" });
    const answered = apiErrorData(failure) as { error?: unknown; message?: unknown } | undefined;
    // the service's own words for people, kept apart from the transport's text
    const serviceMessage = typeof answered?.message === "string" ? answered.message : "";
    throw new ApiError(error.status, error.message, { errors: error.errors, error: answered?.error ?? error.error, details: { method, path, serviceMessage } });
  }
  return read(body);
}

const nothing = () => undefined;
const get = <T>(path: string, read: (body: unknown) => T) => call("GET", path, () => apiClient.get(path), read);
const put = (path: string, body: unknown) => call("PUT", path, () => apiClient.put(path, body), nothing);
const post = <T>(path: string, body: unknown, read: (body: unknown) => T, headers?: Record<string, string>) =>
  call("POST", path, () => apiClient.post(path, body, headers ? { headers } : undefined), read);
const stage = (uuid: string, rest = "") => `/form-stage/${seg(uuid)}${rest}`;

export interface PipelineStep {
  environment_id: number;
  pipeline_id: number;
  queue: 0 | 1 | 2;
}

export interface PermissionsStep {
  distribution_type: DistributionType;
  responsible_users?: number[];
}

export interface SecurityStep {
  domain: string;
  embed_urls: string[];
  link: string;
  captcha: boolean;
  captcha_type?: "cloudflare" | "google";
  private_token?: string;
  public_token?: string;
  success_url?: string;
}

export interface CustomFieldLink {
  input_card_id: string;
  sort: number;
}

/** The values the older create and update send. */
export interface LegacyFormValues {
  name: string;
  pipeline_id: number;
  enterprise_id: number;
  domain: string;
  link: string;
  queue: 0 | 1 | 2;
  captcha: boolean;
  captcha_type: "cloudflare" | "google";
  private_token: string;
  public_token: string;
  theme: "light" | "dark";
  style: boolean;
  selected_fields: SelectedFields | string[];
  embed_urls: string[];
}

function createdUuid(body: unknown): string {
  const form = (body as { form?: { uuid?: unknown } } | null)?.form;
  // an answer without the new draft's uuid is a failed create
  if (typeof form?.uuid !== "string" || form.uuid === "") throw new ApiError(500, "Formulário criado sem identificador", { details: { method: "POST", path: "/form-stage" } });
  return form.uuid;
}

export const formsApi = {
  create: (companyUuid: string) => post("/form-stage", {}, createdUuid, { "X-Enterprise-Id": companyUuid }),
  getFormStage: (uuid: string) => get(stage(uuid), parseFormStage),
  updatePipeline: (uuid: string, body: PipelineStep) => put(stage(uuid, "/pipeline"), body),
  updatePermissions: (uuid: string, body: PermissionsStep) => put(stage(uuid, "/permissions"), body),
  updateFields: (uuid: string, body: { name: string; selected_fields: SelectedFields }) => put(stage(uuid, "/fields"), body),
  updateSecurity: (uuid: string, body: SecurityStep) => put(stage(uuid, "/security"), body),
  updateStyling: (uuid: string, body: { theme: "light" | "dark"; style: boolean }) => put(stage(uuid, "/styling"), body),
  getPreview: (uuid: string) => get(stage(uuid, "/preview"), parsePreview),
  publish: (uuid: string) => post(stage(uuid, "/publish"), undefined, nothing),
  back: (uuid: string) => post(stage(uuid, "/back"), undefined, parseFormStage),
  getFormSubmissions: (uuid: string) => get(stage(uuid, "/cards"), parseSubmissions),
  designForm: (uuid: string) => get(stage(uuid, "/design"), parseDesign),
  designFormUpdate: (uuid: string, data: FormData) =>
    call("POST", stage(uuid, "/design"), () => apiClient.post(stage(uuid, "/design"), data, { headers: { "Content-Type": "multipart/form-data" } }), nothing),
  /** One link per custom field, sent together; rejects on the first failure, and sends nothing for none. */
  saveCustomFields: async (formId: string | number, fields: readonly CustomFieldLink[]): Promise<void> => {
    await Promise.all(fields.map((field) => post("/inputform", { form_id: formId, input_card_id: field.input_card_id, sort: field.sort }, nothing)));
  },
  getForms: (companyId: number) => get(`/form/form-by-enterprise-id/${seg(companyId)}`, parseFormList),
  deleteForm: (formId: string | number) => call("DELETE", `/form/${seg(formId)}`, () => apiClient.delete(`/form/${seg(formId)}`), nothing),

  // The older operations of the /form family, kept for callers outside the pages.
  getPeopleFromForm: (formId: number) => get(`/form/${seg(formId)}/people`, (body) => body),
  getFormCode: (formId: number) => get(`/form/${seg(formId)}/code`, (body) => body),
  updateDataForm: (formId: number, values: LegacyFormValues) => put(`/form/${seg(formId)}`, values),
  createLegacy: (values: LegacyFormValues) => post("/form", values, nothing),
  update: (formId: number, body: Partial<LegacyFormValues>) => put(`/form/${seg(formId)}`, body),
  saveResponsibles: async (formId: number, pipelineId: number, userIds: readonly number[]): Promise<void> => {
    await Promise.all(userIds.map((userId) => post("/mark-person-card", { pipeline_id: pipelineId, user_id: userId, form_id: formId }, nothing)));
  },
};
