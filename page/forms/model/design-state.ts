// The design editor's state as loaded from the stored design, and the bodies
// its save sends: the multipart design, the fields with their whole order,
// and one link per custom field.
import type { CustomFieldLink } from "./forms-api";
import { DEFAULT_FIELD_KEYS, type DefaultFieldKey, type FormDesignRecord, type SelectedFieldSettings, type SelectedFields } from "./form-records";

export const DEFAULT_COLOR = "#A855F7";

export interface DesignDraft {
  name: string;
  description: string;
  color: string;
  photo: string | null;
  order: string[];
  entries: Record<string, SelectedFieldSettings>;
}

export const isDefaultKey = (key: string): key is DefaultFieldKey => (DEFAULT_FIELD_KEYS as readonly string[]).includes(key);

/** The stored order's keys that have an entry, then the entries it lacks, in their own order. */
export function mergeOrder(stored: readonly string[] | null | undefined, entryKeys: readonly string[]): string[] {
  if (!stored || stored.length === 0) return [...entryKeys];
  const known = new Set(entryKeys);
  const kept = [...new Set(stored)].filter((key) => known.has(key));
  const placed = new Set(kept);
  return [...kept, ...entryKeys.filter((key) => !placed.has(key))];
}

/**
 * The keys of an answer's map in its order, as far as the page can know it:
 * an object puts integer keys first, so the custom fields' ids go after.
 */
const keysOf = (map: Record<string, unknown>) => {
  const keys = Object.keys(map);
  const integer = (key: string) => /^\d+$/.test(key);
  return [...keys.filter((key) => !integer(key)), ...keys.filter(integer)];
};

export function loadDesign(record: FormDesignRecord, companyCountry: string): DesignDraft {
  const entries: Record<string, SelectedFieldSettings> = {};
  for (const [key, entry] of Object.entries(record.campos)) entries[key] = key === "phone" && !entry.country_code ? { ...entry, country_code: companyCountry } : { ...entry };
  const stored = record.fields_order && record.fields_order.length > 0 ? record.fields_order : record.form.fields_order;
  return {
    name: record.form.name,
    description: record.form.description,
    color: record.design.color ?? DEFAULT_COLOR,
    photo: record.design.photo,
    order: mergeOrder(stored, keysOf(record.campos)),
    entries,
  };
}

export const newEntry = (): SelectedFieldSettings => ({ in_form: true, is_text_area: false, is_hidden: false, default_value: "" });

function savedEntry(entry: SelectedFieldSettings | undefined, inForm: boolean): SelectedFieldSettings {
  const value = entry?.default_value ?? "";
  const locked = value !== "";
  return { in_form: inForm, is_text_area: entry?.is_text_area ?? false, is_hidden: entry?.is_hidden ?? false, default_value: value, disabled: locked, readonly: locked, is_disabled: locked };
}

/** The fields as the editor saves them: every standard field, the custom ones in the order, and the whole order. */
export function buildSelectedFields(draft: Pick<DesignDraft, "order" | "entries">, companyCountry: string): SelectedFields {
  const fields: SelectedFields = { default: {}, custom: {}, fields_order: [...draft.order] };
  for (const key of DEFAULT_FIELD_KEYS) {
    const entry = draft.entries[key];
    const saved = savedEntry(entry, entry !== undefined);
    fields.default[key] = key === "phone" ? { ...saved, show_flag: entry?.show_flag ?? false, country_code: entry?.country_code || companyCountry } : saved;
  }
  for (const key of draft.order) if (!isDefaultKey(key)) fields.custom[key] = savedEntry(draft.entries[key], true);
  return fields;
}

/** One link per custom key, placed among the custom keys from 0. */
export const customFieldLinks = (order: readonly string[]): CustomFieldLink[] =>
  order.filter((key) => !isDefaultKey(key)).map((key, sort) => ({ input_card_id: key, sort }));

/** The design's multipart body; the picture only when one was picked. */
export function designFormData(draft: Pick<DesignDraft, "name" | "description" | "color">, photo: File | null): FormData {
  const data = new FormData();
  data.append("_method", "PUT");
  data.append("name", draft.name);
  data.append("description", draft.description);
  data.append("color", draft.color);
  if (photo) data.append("photo", photo);
  return data;
}

/** The pictures a form may show: the service stores JPEG, PNG and WebP only. */
export const PICTURE_ACCEPT = "image/jpeg, image/png, image/webp";
const PICTURE_TYPES = new Set(["image/jpeg", "image/png", "image/webp"]);
const PICTURE_NAMES = /\.(jpe?g|png|webp)$/i;

export const isAcceptedPicture = (file: File) => (file.type ? PICTURE_TYPES.has(file.type) : PICTURE_NAMES.test(file.name));
