import { LRUCache } from "lru-cache";
import { z } from "zod";
import type { Db } from "../db/database.js";
import { addSeconds, formatDate } from "../dates.js";
import { environmentById, pipelineById } from "../models/boards.js";
import { inputsOfEnvironments, toWireInput } from "../models/custom-fields.js";
import { formFigures, latestSubmissionAt, responsiblesOf, submissionsPerDay, type FormRow } from "../models/forms.js";
import { wire } from "../wire.js";

export const DEFAULT_KEYS = ["name", "email", "phone", "information"] as const;
export type DefaultKey = (typeof DEFAULT_KEYS)[number];

/** The codes older forms stored for the standard fields. */
const LEGACY_CODES: Record<string, DefaultKey> = {
  NAME: "name",
  NOME: "name",
  EMAIL: "email",
  "E-MAIL": "email",
  "E MAIL": "email",
  PHONE: "phone",
  TELEFONE: "phone",
  TELEPHONE: "phone",
  CELULAR: "phone",
  INFORMATION: "information",
  INFORMACAO: "information",
  INFORMAÇÃO: "information",
  MENSAGEM: "information",
};

export const FieldSettings = z.object({
  in_form: z.boolean().optional(),
  is_text_area: z.boolean().optional(),
  is_hidden: z.boolean().optional(),
  default_value: wire.text(500).optional(),
  disabled: z.boolean().optional(),
  readonly: z.boolean().optional(),
  is_disabled: z.boolean().optional(),
  show_flag: z.boolean().optional(),
  country_code: z
    .string()
    .trim()
    .toLowerCase()
    .regex(/^([a-z]{2})?$/, "País inválido.")
    .optional(),
});
export type FieldSettings = z.infer<typeof FieldSettings>;

const FIELD_KEY = /^(name|email|phone|information|[1-9]\d{0,9})$/;

export const SelectedFieldsBody = z.union([
  z.object({
    default: z.partialRecord(z.enum(["name", "title", "email", "phone", "information"]), FieldSettings).default({}),
    custom: z.union([z.record(z.string().regex(/^[1-9]\d{0,9}$/, "Campo inválido."), FieldSettings), z.array(wire.id())]).default({}),
    fields_order: z.array(z.string().regex(FIELD_KEY, "Campo inválido.")).max(200).optional(),
  }),
  z.array(wire.text(40)).max(20),
]);
export type SelectedFieldsBody = z.infer<typeof SelectedFieldsBody>;

/** The custom field ids a fields value names. */
export function customIdsOf(fields: SelectedFieldsBody): number[] {
  if (Array.isArray(fields)) return [];
  const custom = Array.isArray(fields.custom) ? fields.custom : Object.keys(fields.custom).map(Number);
  const ordered = (fields.fields_order ?? []).filter((key) => /^\d+$/.test(key)).map(Number);
  return [...new Set([...custom, ...ordered])];
}

function parseStored(text: string | null): unknown {
  if (!text) return null;
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
}

type StoredFields = { campos: Readonly<Record<string, Readonly<FieldSettings>>>; order: readonly string[] };

/** Forms whose stored fields are kept read, by the stored text. */
const KEPT_FIELDS = 500;
// each public submission reads its form's fields, and checking the stored text against the schema cost more
// than the card's own writes: the reading of one text is kept (frozen, as every caller shares it)
const readFields = new LRUCache<string, StoredFields>({ max: KEPT_FIELDS });

/** The stored fields as a map from field key to settings, and their stored order. */
export function fieldsOf(form: Pick<FormRow, "selected_fields">): StoredFields {
  const text = form.selected_fields ?? "";
  const kept = readFields.get(text);
  if (kept) return kept;
  const { campos, order } = readStoredFields(text);
  for (const settings of Object.values(campos)) Object.freeze(settings);
  const fields = { campos: Object.freeze(campos), order: Object.freeze(order) };
  readFields.set(text, fields);
  return fields;
}

function readStoredFields(text: string): { campos: Record<string, FieldSettings>; order: string[] } {
  const stored = parseStored(text);
  const campos: Record<string, FieldSettings> = {};
  const on = (settings: FieldSettings = {}): FieldSettings => ({ in_form: true, is_text_area: false, is_hidden: false, default_value: "", ...settings });
  if (Array.isArray(stored)) {
    for (const code of stored) {
      const key = typeof code === "string" ? LEGACY_CODES[code.trim().toUpperCase()] : undefined;
      if (key) campos[key] = on();
    }
    campos.name ??= on();
    return { campos, order: [] };
  }
  const parsed = SelectedFieldsBody.safeParse(stored ?? {});
  const value = parsed.success && !Array.isArray(parsed.data) ? parsed.data : { default: {}, custom: {}, fields_order: [] };
  for (const [key, settings] of Object.entries(value.default)) {
    const name = key === "title" ? "name" : key;
    if (settings && settings.in_form !== false) campos[name] = on(settings);
  }
  campos.name ??= on();
  if (Array.isArray(value.custom)) for (const id of value.custom) campos[String(id)] = on();
  else for (const [id, settings] of Object.entries(value.custom)) if (settings.in_form !== false) campos[id] = on(settings);
  return { campos, order: value.fields_order ?? [] };
}

const stamp = (date: Date) => formatDate(date);
const bit = (value: number) => (value ? 1 : 0);

/** The public address of a form: on its own domain when it has one, else on this service. */
export function publicUrlOf(form: Pick<FormRow, "uuid" | "domain">, origin: string): string {
  return form.domain ? `${form.domain.replace(/\/+$/, "")}/f/${form.uuid}` : `${origin}/f/${form.uuid}`;
}

export function embedCodeOf(form: Pick<FormRow, "uuid">, origin: string) {
  return { html: `<iframe src="${origin}/f/${form.uuid}" width="100%" height="640" style="border:0" loading="lazy" title="Formulário"></iframe>` };
}

function pipelineOf(db: Db, form: FormRow) {
  const pipeline = form.pipeline_id ? pipelineById(db, form.pipeline_id) : undefined;
  if (!pipeline) return null;
  const env = environmentById(db, pipeline.environment_id);
  return {
    id: pipeline.id,
    name: pipeline.name,
    photo: pipeline.photo,
    color: pipeline.color,
    environment_id: pipeline.environment_id,
    environment: env && !env.deleted_at ? { id: env.id, name: env.name, photo: env.photo, color: env.color } : null,
  };
}

const STAGES = ["pipeline", "permissions", "fields", "security", "styling", "preview"] as const;

/** The form as every answer gives it; the captcha secret never leaves the service. */
export function toWireForm(db: Db, form: FormRow, origin: string) {
  const stored = parseStored(form.selected_fields);
  let embedUrls: unknown = parseStored(form.embed_urls);
  if (!Array.isArray(embedUrls)) embedUrls = [];
  return {
    id: form.id,
    uuid: form.uuid,
    name: form.name,
    description: form.description,
    status: form.status,
    enterprise_id: form.enterprise_id,
    environment_id: form.environment_id,
    pipeline_id: form.pipeline_id,
    pipeline: pipelineOf(db, form),
    queue: form.queue,
    distribution_type: form.distribution_type,
    responsible_users: responsiblesOf(db, form),
    selected_fields: stored ?? { default: {}, custom: {}, fields_order: [] },
    domain: form.domain,
    use_vorn_domain: form.domain === "",
    link: form.link,
    success_url: form.success_url,
    embed_urls: embedUrls,
    captcha: bit(form.captcha),
    captcha_type: form.captcha_type,
    public_token: form.captcha ? form.public_token : "",
    has_private_token: form.private_token !== "",
    theme: form.theme,
    style: bit(form.style),
    embed_code: embedCodeOf(form, origin),
    url: publicUrlOf(form, origin),
    created_at: form.created_at,
    updated_at: form.updated_at,
  };
}

/** A row of the company's list: the form, its address, its newest card and a state chip. */
export function toWireListRow(db: Db, form: FormRow, origin: string, now: Date) {
  const latest = latestSubmissionAt(db, form.id);
  const week = formFigures(db, form.id, stamp(addSeconds(now, -7 * 86400)));
  const chip =
    form.status !== "published"
      ? {}
      : week.total_pings > 0
        ? { ping_status_label: "Recebendo visitas", ping_status_color: "#16a34a" }
        : { ping_status_label: "Sem visitas na semana", ping_status_color: "#d97706" };
  return { ...toWireForm(db, form, origin), url: publicUrlOf(form, origin), latest_card: latest ? { created_at: latest } : null, ...chip };
}

const pad = (n: number) => String(n).padStart(2, "0");

/** The 30 days ending today (UTC), oldest first, each as "dd/MM" with its count of submissions. */
export function lastMonthLeads(db: Db, formId: number, now: Date): Record<string, number> {
  const today = new Date(Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), now.getUTCDate()));
  const first = addSeconds(today, -29 * 86400);
  const counts = new Map(submissionsPerDay(db, formId, stamp(first)).map((row) => [row.day, row.count]));
  const leads: Record<string, number> = {};
  for (let i = 0; i < 30; i += 1) {
    const day = addSeconds(first, i * 86400);
    leads[`${pad(day.getUTCDate())}/${pad(day.getUTCMonth() + 1)}`] = counts.get(day.toISOString().slice(0, 10)) ?? 0;
  }
  return leads;
}

/** The whole stage: the form, its target, figures of the last 30 days, its daily submissions and its environment's fields. */
export function toWireStage(db: Db, form: FormRow, origin: string, now: Date) {
  const wireForm = toWireForm(db, form, origin);
  const env = form.environment_id ? environmentById(db, form.environment_id) : undefined;
  const live = env && !env.deleted_at ? env : undefined;
  return {
    form: wireForm,
    pipeline: wireForm.pipeline,
    environment: live ? { id: live.id, uuid: live.uuid, name: live.name, photo: live.photo, color: live.color } : null,
    form_info: formFigures(db, form.id, stamp(addSeconds(now, -30 * 86400))),
    graph_data: { last_month_leads: lastMonthLeads(db, form.id, now) },
    embed_code: wireForm.embed_code,
    environment_inputs: live ? inputsOfEnvironments(db, [live.id]).map((input) => toWireInput(db, input)) : [],
    distribution_type: form.distribution_type,
    queue: form.queue,
    responsible_users: wireForm.responsible_users,
    stage_info: { order: form.stage },
    current_stage: STAGES[form.stage - 1] ?? "pipeline",
  };
}

/** The design editor's read: the looks and the fields keyed as the editor shows them. */
export function toWireDesign(db: Db, form: FormRow, origin: string) {
  const { campos, order } = fieldsOf(form);
  const wireForm = toWireForm(db, form, origin);
  return {
    form: { id: form.id, name: form.name, description: form.description, selected_fields: wireForm.selected_fields },
    design: { color: form.color, photo: form.photo },
    fields_order: order,
    campos,
  };
}
