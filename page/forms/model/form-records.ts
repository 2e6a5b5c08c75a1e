// The forms service's records, parsed once at the edge: loose wire shapes
// (1/0 flags, older distribution names, fields stored as code arrays, lists
// under several keys) become one typed shape here and nowhere else.

import { parseInputCard, type InputCard } from "../../grid";

type Obj = Record<string, unknown>;

export const asObj = (value: unknown): Obj => (value !== null && typeof value === "object" && !Array.isArray(value) ? (value as Obj) : {});
const isObj = (value: unknown): value is Obj => value !== null && typeof value === "object" && !Array.isArray(value);
const text = (value: unknown): string => (typeof value === "string" ? value : typeof value === "number" ? String(value) : "");
const optionalText = (value: unknown): string | null => (typeof value === "string" && value !== "" ? value : null);
const num = (value: unknown): number | null => {
  const n = typeof value === "number" ? value : typeof value === "string" && value.trim() !== "" ? Number(value) : NaN;
  return Number.isFinite(n) ? n : null;
};
const flag = (value: unknown): boolean => value === true || value === 1 || value === "1" || value === "true";

export type DistributionType = "none" | "round_robin" | "selected_round_robin" | "manual";
export type DefaultFieldKey = "name" | "email" | "phone" | "information";
export const DEFAULT_FIELD_KEYS: readonly DefaultFieldKey[] = ["name", "email", "phone", "information"];

export interface SelectedFieldSettings {
  in_form: boolean;
  is_text_area: boolean;
  is_hidden: boolean;
  default_value: string;
  disabled?: boolean;
  readonly?: boolean;
  is_disabled?: boolean;
  show_flag?: boolean;
  country_code?: string;
}

export interface SelectedFields {
  default: Partial<Record<DefaultFieldKey, SelectedFieldSettings>>;
  custom: Record<string, SelectedFieldSettings>;
  fields_order: string[];
}

export interface EntityMark {
  id: number;
  name: string;
  photo: string | null;
  color: string | null;
}

export interface FormPipeline extends EntityMark {
  environment_id: number | null;
  environment: EntityMark | null;
}

export interface FormPerson {
  id: number;
  name: string;
  email: string;
  color?: string | null;
  photo?: string | null;
}

export interface Form {
  id: number;
  uuid: string;
  name: string;
  description: string;
  status: string;
  enterprise_id: number | null;
  environment_id: number | null;
  pipeline_id: number | null;
  pipeline: FormPipeline | null;
  queue: number;
  distribution_type: DistributionType;
  responsible_users: FormPerson[];
  selected_fields: SelectedFields;
  domain: string;
  use_vorn_domain: boolean;
  link: string;
  success_url: string;
  embed_urls: string[];
  captcha: boolean;
  captcha_type: "cloudflare" | "google";
  /** False when the stored provider is none the page knows (a missing one counts as Cloudflare). */
  captcha_type_known: boolean;
  public_token: string;
  /** The captcha secret is write-only: answers only say whether one is stored. */
  has_private_token: boolean;
  theme: "light" | "dark";
  style: boolean;
  embed_code: string;
  url: string | null;
  latest_card: { created_at: string } | null;
  ping_status_label: string | null;
  ping_status_color: string | null;
}

export interface FormStats {
  total_cards: number;
  total_pings: number;
  last_ping_at: string | null;
}

export interface FormStage {
  form: Form;
  pipeline: FormPipeline | null;
  environment: { id: number } | null;
  form_info: FormStats;
  /** Submissions per day, keyed "dd/MM". */
  last_month_leads: Record<string, number>;
  embed_code: string;
  environment_inputs: InputCard[];
  stage_order: number;
}

export interface SubmissionCard {
  id: number;
  uuid: string;
  title: string;
  email: string;
  created_at: string | null;
}

export interface FormDesignRecord {
  form: { id: number | null; name: string; description: string; fields_order: string[] };
  design: { color: string | null; photo: string | null };
  fields_order: string[] | null;
  campos: Record<string, SelectedFieldSettings>;
}

export interface FormPreviewSummary {
  name: string;
  captcha: boolean;
  theme: string;
  pipelineName: string;
  fields_count: number;
}

/** A form's public uuid as the address carries it; anything else names no form. */
export const isFormUuid = (value: unknown): value is string => typeof value === "string" && /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i.test(value);

export const isPublished = (form: Pick<Form, "status">) => form.status === "published";

const DISTRIBUTION_ALIASES: Record<string, DistributionType> = {
  none: "none",
  "not-selected": "none",
  round_robin: "round_robin",
  rotation: "round_robin",
  selected_round_robin: "selected_round_robin",
  manual: "manual",
  peoples: "manual",
};

export function parseDistribution(value: unknown, queue: number): DistributionType {
  const named = DISTRIBUTION_ALIASES[text(value)];
  if (named) return named;
  return queue === 1 ? "round_robin" : queue === 2 ? "manual" : "none";
}

const LEGACY_CODES: Record<string, DefaultFieldKey> = {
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

const freshSettings = (): SelectedFieldSettings => ({ in_form: true, is_text_area: false, is_hidden: false, default_value: "" });

export function parseFieldSettings(raw: unknown): SelectedFieldSettings {
  const o = asObj(raw);
  const settings: SelectedFieldSettings = {
    in_form: o.in_form === undefined ? true : flag(o.in_form),
    is_text_area: flag(o.is_text_area),
    is_hidden: flag(o.is_hidden),
    default_value: text(o.default_value),
  };
  for (const key of ["disabled", "readonly", "is_disabled", "show_flag"] as const) if (o[key] !== undefined) settings[key] = flag(o[key]);
  if (typeof o.country_code === "string" && o.country_code !== "") settings.country_code = o.country_code.toLowerCase();
  return settings;
}

/** The fields of a form; an older form's array of codes gives the standard fields it names. */
export function parseSelectedFields(raw: unknown): SelectedFields {
  const fields: SelectedFields = { default: {}, custom: {}, fields_order: [] };
  if (Array.isArray(raw)) {
    for (const code of raw) {
      const key = LEGACY_CODES[text(code).trim().toUpperCase()];
      if (key) fields.default[key] = freshSettings();
    }
  } else {
    const o = asObj(raw);
    const defaults = asObj(o.default);
    for (const [key, value] of Object.entries(defaults)) {
      const name = key === "title" ? "name" : key;
      if ((DEFAULT_FIELD_KEYS as readonly string[]).includes(name)) fields.default[name as DefaultFieldKey] = parseFieldSettings(value);
    }
    if (Array.isArray(o.custom)) for (const id of o.custom) fields.custom[text(id)] = freshSettings();
    else for (const [id, value] of Object.entries(asObj(o.custom))) fields.custom[id] = parseFieldSettings(value);
    if (Array.isArray(o.fields_order)) fields.fields_order = o.fields_order.map(text).filter((key) => key !== "");
  }
  // the name is always part of a form
  fields.default.name ??= freshSettings();
  return fields;
}

function parseMark(raw: unknown): EntityMark | null {
  if (!isObj(raw)) return null;
  const id = num(raw.id);
  if (id === null) return null;
  return { id, name: text(raw.name), photo: optionalText(raw.photo), color: optionalText(raw.color) };
}

function parsePipeline(raw: unknown): FormPipeline | null {
  const mark = parseMark(raw);
  if (!mark) return null;
  const o = asObj(raw);
  return { ...mark, environment_id: num(o.environment_id), environment: parseMark(o.environment) };
}

function parsePeople(raw: unknown): FormPerson[] {
  if (!Array.isArray(raw)) return [];
  return raw.flatMap((entry): FormPerson[] => {
    const id = isObj(entry) ? num(entry.id) : num(entry);
    if (id === null) return [];
    const o = asObj(entry);
    const person: FormPerson = { id, name: text(o.name), email: text(o.email) };
    const color = optionalText(o.color) ?? optionalText(asObj(o.color_icon_enterprise).color);
    const photo = optionalText(o.profile_photo_path) ?? optionalText(o.profile_photo) ?? optionalText(o.avatar);
    if (color) person.color = color;
    if (photo) person.photo = photo;
    return [person];
  });
}

export function embedHtml(raw: unknown): string {
  const o = asObj(raw);
  if (typeof o.html === "string") return o.html;
  return text(asObj(o.script).html);
}

/** One form; `fallback` is where fields missing from it are taken (a stage's top level). */
export function parseForm(raw: unknown, fallback: unknown = {}): Form | null {
  const top = asObj(fallback);
  const own = asObj(raw);
  const o: Obj = { ...top, ...Object.fromEntries(Object.entries(own).filter(([, value]) => value !== undefined && value !== null)) };
  const id = num(o.id);
  const uuid = text(o.uuid);
  if (id === null || uuid === "") return null;
  const queue = num(o.queue) ?? 0;
  const latest = asObj(o.latest_card);
  return {
    id,
    uuid,
    name: text(o.name),
    description: text(o.description),
    status: text(o.status),
    enterprise_id: num(o.enterprise_id),
    environment_id: num(o.environment_id),
    pipeline_id: num(o.pipeline_id),
    pipeline: parsePipeline(o.pipeline),
    queue,
    distribution_type: parseDistribution(o.distribution_type, queue),
    responsible_users: parsePeople(o.responsible_users ?? o.responsibles),
    selected_fields: parseSelectedFields(o.selected_fields),
    domain: text(o.domain),
    use_vorn_domain: o.use_vorn_domain === undefined ? true : flag(o.use_vorn_domain),
    link: text(o.link),
    success_url: text(o.success_url),
    embed_urls: Array.isArray(o.embed_urls) ? o.embed_urls.map(text).filter((url) => url !== "") : [],
    captcha: flag(o.captcha),
    captcha_type: o.captcha_type === "google" ? "google" : "cloudflare",
    captcha_type_known: o.captcha_type === undefined || o.captcha_type === null || o.captcha_type === "" || o.captcha_type === "google" || o.captcha_type === "cloudflare",
    public_token: text(o.public_token),
    has_private_token: flag(o.has_private_token),
    theme: o.theme === "dark" ? "dark" : "light",
    style: flag(o.style),
    embed_code: embedHtml(o.embed_code),
    url: optionalText(o.url),
    latest_card: typeof latest.created_at === "string" ? { created_at: latest.created_at } : null,
    ping_status_label: optionalText(o.ping_status_label),
    ping_status_color: optionalText(o.ping_status_color),
  };
}

/** A list answer: the array itself, else its `key` list, else its `data` list, else nothing. */
export function listOf(body: unknown, key: string): unknown[] {
  if (Array.isArray(body)) return body;
  const o = asObj(body);
  if (Array.isArray(o[key])) return o[key];
  if (Array.isArray(o.data)) return o.data;
  return [];
}

export const parseFormList = (body: unknown): Form[] => listOf(body, "forms").flatMap((raw) => parseForm(raw) ?? []);

export function parseSubmissions(body: unknown): SubmissionCard[] {
  return listOf(body, "cards").flatMap((raw): SubmissionCard[] => {
    const o = asObj(raw);
    const id = num(o.id);
    if (id === null) return [];
    return [{ id, uuid: text(o.uuid), title: text(o.title), email: text(o.email), created_at: optionalText(o.created_at) }];
  });
}

export function parseStats(raw: unknown): FormStats {
  const o = asObj(raw);
  return { total_cards: num(o.total_cards) ?? 0, total_pings: num(o.total_pings) ?? 0, last_ping_at: optionalText(o.last_ping_at) };
}

function parseLeads(raw: unknown): Record<string, number> {
  const leads: Record<string, number> = {};
  for (const [day, count] of Object.entries(asObj(asObj(raw).last_month_leads))) {
    const n = num(count);
    if (n !== null && /^\d{1,2}\/\d{1,2}$/.test(day)) leads[day] = n;
  }
  return leads;
}

const STAGE_WORDS = ["pipeline", "permissions", "fields", "security", "styling", "preview"];

/** A stage answer (`data`, or the body itself); null without a form. */
export function parseFormStage(body: unknown): FormStage | null {
  const outer = asObj(body);
  const data = isObj(outer.data) ? outer.data : outer;
  const form = parseForm(data.form, data);
  if (!form) return null;
  const order = num(asObj(data.stage_info).order) ?? STAGE_WORDS.indexOf(text(data.current_stage)) + 1;
  const environmentId = num(asObj(data.environment).id);
  return {
    form,
    pipeline: parsePipeline(data.pipeline) ?? form.pipeline,
    environment: environmentId === null ? null : { id: environmentId },
    form_info: parseStats(data.form_info),
    last_month_leads: parseLeads(data.graph_data),
    embed_code: embedHtml(data.embed_code) || form.embed_code,
    environment_inputs: Array.isArray(data.environment_inputs) ? data.environment_inputs.flatMap((raw) => parseInputCard(raw) ?? []) : [],
    stage_order: order > 0 ? order : 1,
  };
}

export function parsePreview(body: unknown): FormPreviewSummary {
  const outer = asObj(body);
  const data = isObj(outer.data) ? outer.data : outer;
  const form = asObj(data.form);
  return {
    name: text(form.name),
    captcha: flag(form.captcha),
    theme: text(form.theme),
    pipelineName: text(asObj(data.pipeline).name) || text(asObj(form.pipeline).name),
    fields_count: num(data.fields_count) ?? 0,
  };
}

export function parseDesign(body: unknown): FormDesignRecord | null {
  const data = asObj(asObj(body).data);
  if (!isObj(data.form)) return null;
  const form = data.form;
  const campos: Record<string, SelectedFieldSettings> = {};
  for (const [key, value] of Object.entries(asObj(data.campos))) campos[key] = parseFieldSettings(value);
  const design = asObj(data.design);
  return {
    form: { id: num(form.id), name: text(form.name), description: text(form.description), fields_order: parseSelectedFields(form.selected_fields).fields_order },
    design: { color: optionalText(design.color), photo: optionalText(design.photo) },
    fields_order: Array.isArray(data.fields_order) ? data.fields_order.map(text) : null,
    campos,
  };
}
