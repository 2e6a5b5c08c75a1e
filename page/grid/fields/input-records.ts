// The wire records of custom fields, parsed once at the edge: a field of an
// environment, its options, a card's value and the files of a file field.
import { normalizeInputType } from "./input-types";

type Obj = Record<string, unknown>;
const asObj = (value: unknown): Obj | null => (value !== null && typeof value === "object" && !Array.isArray(value) ? (value as Obj) : null);
const text = (value: unknown): string => (typeof value === "string" ? value : typeof value === "number" ? String(value) : "");
const textOrNull = (value: unknown): string | null => (typeof value === "string" ? value : typeof value === "number" ? String(value) : null);

/** The first of the candidates that converts to a finite number. */
export function firstNumber(...candidates: unknown[]): number | undefined {
  for (const candidate of candidates) {
    if (candidate === null || candidate === undefined || candidate === "" || typeof candidate === "boolean") continue;
    const n = Number(candidate);
    if (Number.isFinite(n)) return n;
  }
  return undefined;
}

/** A positive finite id, else null. */
export const positiveId = (value: unknown): number | null => {
  const n = firstNumber(value);
  return n !== undefined && n > 0 ? n : null;
};

export type InputViewOption = "BOTH" | "ONLY_CARD" | "ONLY_DETAIL";

export interface OptionSelect {
  id: number;
  content: string;
  color: string;
  input_card_id: number | null;
}

export interface InputCard {
  id: number;
  name: string;
  type: string;
  sort: number;
  hide: 0 | 1;
  view_option: InputViewOption | "";
  option_selects: OptionSelect[];
  relation_environment_id: number | null;
  color: string | null;
  environment_id: number | null;
  enterprise_id: number | null;
}

export interface InputFile {
  id: number | null;
  input_card_id: number | null;
  path: string;
  name: string;
  extension: string;
  type: string | null;
  /** The service's address for the file, when it gives one. */
  url: string | null;
  /** Bytes, when the service says. */
  size?: number;
}

export interface InputContent {
  id: number;
  input_card_id: number | null;
  content: string;
  option_select_id: number | null;
  option_select: { content: string; color: string | null } | null;
  relation_card_id: number | null;
  relation_environment_id: number | null;
  relation_card: { title: string; uuid: string | null } | null;
  currency_code: string | null;
  country_code: string | null;
  read_only: boolean;
  upload_file: InputFile | null;
}

/** A field value as card lists carry it (`inputs` of a card). */
export interface CardInputValue {
  input_card_id?: number | string | null;
  input_id?: number | string | null;
  id?: number | string | null;
  name?: string;
  type?: string;
  sort?: number | string | null;
  input_sort?: number | string | null;
  value?: string | null;
  color?: string | null;
  content?: string | null;
  option_select?: { content?: string | null; color?: string | null } | null;
  option_select_content?: string | null;
  option_select_color?: string | null;
  option_select_id?: number | null;
  relation_card?: { title?: string | null; uuid?: string | null } | null;
  relation_card_title?: string | null;
  currency_code?: string | null;
  country_code?: string | null;
  files?: InputFile[];
  hide?: number | null;
  [key: string]: unknown;
}

const VIEW_OPTIONS = new Set(["BOTH", "ONLY_CARD", "ONLY_DETAIL"]);

export function parseOptionSelect(raw: unknown): OptionSelect | null {
  const o = asObj(raw);
  const id = positiveId(o?.id);
  if (!o || id === null) return null;
  return { id, content: text(o.content), color: text(o.color) || "#6b7280", input_card_id: positiveId(o.input_card_id) };
}

export function parseInputCard(raw: unknown): InputCard | null {
  const o = asObj(raw);
  const id = positiveId(o?.id ?? o?.input_card_id ?? o?.input_id);
  if (!o || id === null) return null;
  const viewOption = text(o.view_option).toUpperCase();
  return {
    id,
    name: text(o.name).trim(),
    type: normalizeInputType(o.type),
    sort: firstNumber(o.sort, o.input_sort) ?? 0,
    hide: Number(o.hide) === 1 || o.hide === true ? 1 : 0,
    view_option: VIEW_OPTIONS.has(viewOption) ? (viewOption as InputViewOption) : "",
    option_selects: (Array.isArray(o.option_selects) ? o.option_selects : []).map(parseOptionSelect).filter((x): x is OptionSelect => x !== null),
    relation_environment_id: positiveId(o.relation_environment_id),
    color: textOrNull(o.color),
    environment_id: positiveId(o.environment_id),
    enterprise_id: positiveId(o.enterprise_id),
  };
}

/** The field id of a value or file record: `input_card_id`, else `input_id`, else the `id` of `input_card`. */
export const fieldIdOf = (o: Obj): number | null => positiveId(o.input_card_id) ?? positiveId(o.input_id) ?? positiveId(asObj(o.input_card)?.id);

const lowerExtension = (name: string) => {
  const dot = name.lastIndexOf(".");
  return dot > 0 ? name.slice(dot + 1).toLowerCase() : "";
};

export function parseInputFile(raw: unknown): InputFile | null {
  const o = asObj(raw);
  const path = text(o?.path);
  if (!o || !path) return null;
  const name = text(o.name) || path.split("/").pop() || "arquivo";
  return {
    // the first positive of the two ids counts
    id: positiveId(o.id) ?? positiveId(o.upload_files_id),
    input_card_id: fieldIdOf(o),
    path,
    name,
    extension: (text(o.extension) || lowerExtension(name)).toLowerCase().replace(/^\./, ""),
    type: textOrNull(o.type) ?? textOrNull(o.mime_type),
    url: textOrNull(o.url),
    // the service says `size_bytes`; a copy the page wrote back into a card's inputs says `size`
    ...(firstNumber(o.size_bytes, o.size) !== undefined ? { size: firstNumber(o.size_bytes, o.size) } : {}),
  };
}

export function parseInputContent(raw: unknown): InputContent | null {
  const o = asObj(raw);
  const id = positiveId(o?.id);
  if (!o || id === null) return null;
  const option = asObj(o.option_select);
  const relation = asObj(o.relation_card);
  return {
    id,
    input_card_id: fieldIdOf(o),
    content: textOrNull(o.content) ?? "null",
    option_select_id: positiveId(o.option_select_id),
    option_select: option ? { content: text(option.content), color: textOrNull(option.color) } : null,
    relation_card_id: positiveId(o.relation_card_id),
    relation_environment_id: positiveId(o.relation_environment_id),
    relation_card: relation ? { title: text(relation.title), uuid: textOrNull(relation.uuid) } : null,
    currency_code: textOrNull(o.currency_code),
    country_code: textOrNull(o.country_code),
    // only an exact true locks the value
    read_only: o.read_only === true,
    upload_file: parseInputFile(o.upload_file),
  };
}

export const parseList = <T>(raw: unknown, parse: (item: unknown) => T | null): T[] =>
  (Array.isArray(raw) ? raw : []).map(parse).filter((x): x is T => x !== null);
