// Writing one builder step to the stage: the payload every step is built
// from, and the one call each step makes with its part of it.
import { toApiError } from "../../core/api";
import { formsApi, type SecurityStep } from "./forms-api";
import type { DistributionType, SelectedFields, SelectedFieldSettings } from "./form-records";
import { defaultFormFields, fieldKeyOf, NAME_FIELD_ID, type DistributionKey, type FieldEntry, type FormWizardState, type WizardChoices } from "./wizard-state";

export interface StepPayload {
  uuid: string;
  name: string;
  environment_id: number | null;
  pipeline_id: number | null;
  queue: 0 | 1 | 2;
  distribution_type: DistributionType;
  responsibles: number[];
  selected_fields_data: FieldEntry[];
  domain: string;
  link?: string;
  embed_urls: string[];
  captcha: 0 | 1;
  captcha_type?: "cloudflare" | "google";
  /** Only a key typed anew; a stored one stays on the service. */
  private_token?: string;
  public_token: string;
  theme: "dark" | "light";
  style: 0 | 1;
}

const QUEUE: Record<DistributionKey, 0 | 1 | 2> = { "not-selected": 0, rodizio: 1, "rodizio-peoples": 1, peoples: 2 };
const TYPE: Record<DistributionKey, DistributionType> = { "not-selected": "none", rodizio: "round_robin", "rodizio-peoples": "selected_round_robin", peoples: "manual" };

export function buildStepPayload(state: FormWizardState, choices: WizardChoices): StepPayload {
  const payload: StepPayload = {
    uuid: state.uuid,
    name: state.formHeader,
    environment_id: state.selectedEnvironmentId,
    pipeline_id: state.selectedPipelineId,
    queue: state.selectedRadio ? QUEUE[state.selectedRadio] : 0,
    distribution_type: state.selectedRadio ? TYPE[state.selectedRadio] : "none",
    responsibles: choices.people.map((person) => Number(person.id)),
    selected_fields_data: state.selectedFields,
    domain: state.domainForm,
    embed_urls: state.embed_urls,
    captcha: choices.captchaProvider ? 1 : 0,
    public_token: choices.publicToken,
    theme: choices.captchaTheme ?? "light",
    style: choices.stylization === "yes" ? 1 : 0,
  };
  // the own-domain mode shows the success page without its checkbox: a typed address counts there too
  if (state.hasCustomSuccessPage || (!state.isVornDomain && state.urlForm.trim() !== "")) payload.link = state.urlForm;
  if (choices.captchaProvider) payload.captcha_type = choices.captchaProvider;
  if (choices.privateToken !== "") payload.private_token = choices.privateToken;
  return payload;
}

/** An address as stored: empty stays empty, http(s) stays as typed, anything else gets https:// in front. */
export function normalizeAddress(value: string | null | undefined): string {
  const text = (value ?? "").trim();
  if (text === "") return "";
  return /^https?:\/\//i.test(text) ? text : `https://${text}`;
}

const settingsOf = (entry: FieldEntry | undefined): SelectedFieldSettings =>
  entry
    ? { in_form: true, is_text_area: entry.showAsTextarea, is_hidden: entry.isHidden, default_value: entry.defaultValue ?? "" }
    : { in_form: false, is_text_area: false, is_hidden: false, default_value: "" };

/** The fields body: the four built-in fields always, the chosen custom ones by id, and the preview's order. */
export function fieldsBody(fields: readonly FieldEntry[]): SelectedFields {
  const body: SelectedFields = { default: {}, custom: {}, fields_order: fields.map((entry) => fieldKeyOf(entry.id)) };
  for (const field of defaultFormFields) {
    const entry = fields.find((f) => f.id === field.id);
    body.default[field.key] = field.id === NAME_FIELD_ID ? { ...settingsOf(entry), in_form: true } : settingsOf(entry);
  }
  for (const entry of fields) if (entry.id > 0) body.custom[String(entry.id)] = settingsOf(entry);
  return body;
}

export function securityBody(payload: StepPayload): SecurityStep {
  const body: SecurityStep = {
    domain: payload.domain,
    embed_urls: payload.embed_urls.map(normalizeAddress),
    link: normalizeAddress(payload.link),
    captcha: payload.captcha === 1,
  };
  if (body.captcha) {
    body.captcha_type = payload.captcha_type ?? "cloudflare";
    body.public_token = payload.public_token;
    if (payload.private_token) body.private_token = payload.private_token;
  }
  return body;
}

function permissionsBody(payload: StepPayload) {
  const type = payload.distribution_type === "none" && payload.queue !== 0 ? (payload.queue === 1 ? "round_robin" : "manual") : payload.distribution_type;
  return type === "manual" || type === "selected_round_robin" ? { distribution_type: type, responsible_users: payload.responsibles } : { distribution_type: type };
}

async function write(index: number, payload: StepPayload): Promise<void> {
  const { uuid } = payload;
  switch (index) {
    case 0:
      return formsApi.updatePipeline(uuid, { environment_id: payload.environment_id ?? 0, pipeline_id: payload.pipeline_id ?? 0, queue: payload.queue });
    case 1:
      return formsApi.updatePermissions(uuid, permissionsBody(payload));
    case 2:
      return formsApi.updateFields(uuid, { name: payload.name, selected_fields: fieldsBody(payload.selected_fields_data) });
    case 3:
      return formsApi.updateSecurity(uuid, securityBody(payload));
    case 4:
      return formsApi.updateStyling(uuid, { theme: payload.theme, style: payload.style === 1 });
    case 5:
      return formsApi.publish(uuid);
    default:
      throw new RangeError(`no step ${index}`);
  }
}

export const formStepService = {
  /** Writes the step; null without a stage. A failure is logged by status and message and passed on. */
  async saveStep(index: number, payload: StepPayload): Promise<{ uuid: string } | null> {
    if (!payload.uuid) return null;
    try {
      await write(index, payload);
      return { uuid: payload.uuid };
    } catch (failure) {
      const error = toApiError(failure);
      console.error("Error saving form step:", { status: error.status, message: error.message });
      throw failure;
    }
  },
  back: (uuid: string) => formsApi.back(uuid),
};
