// Where an environment shows a native or custom field at a hierarchy level.
import type { Environment, ViewOption } from "../../environments";

/** The keys screens use for native fields, and the keys stored for them. */
export const NATIVE_FIELD_KEYS: Readonly<Record<string, string>> = {
  email: "email",
  phone: "phone",
  description: "description",
  priority: "priority",
  date: "due_date",
  dateCreate: "created_at",
  lastUpdated: "status_changed_at",
  dateConclusion: "date_conclusion",
  tags: "labels",
  responsibles: "responsables",
};

/** The stored key of a screen key: a native field's own, a custom field ("custom_" and its id) its id. */
export const storedFieldKey = (key: string): string => (key.startsWith("custom_") ? key.slice("custom_".length) : (NATIVE_FIELD_KEYS[key] ?? key));

type Visibility = Pick<Environment, "fields" | "fields_by_level" | "fields_visibility">;

const optionIn = (list: unknown, key: string): ViewOption | undefined =>
  Array.isArray(list) ? (list.find((entry) => (entry as { key?: unknown })?.key === key) as { view_option?: ViewOption } | undefined)?.view_option : undefined;

/**
 * A field's visibility at level L: below the top card only the level's own
 * overrides count, else "BOTH"; at the top the environment's lists, then the
 * older list, then "BOTH".
 */
export function resolveFieldVisibility(environment: Visibility | null | undefined, key: string, level = 0): ViewOption {
  if (!environment) return "BOTH";
  const stored = storedFieldKey(key);
  if (level > 0) {
    const entry = environment.fields_by_level?.[String(level)];
    return optionIn(entry?.native_fields, stored) ?? optionIn(entry?.custom_fields, stored) ?? "BOTH";
  }
  const custom = key.startsWith("custom_");
  const list = custom ? environment.fields?.custom_fields : environment.fields?.native_fields;
  return optionIn(list, stored) ?? environment.fields_visibility?.find((e) => e.field === stored)?.view_option ?? "BOTH";
}

/** The details toggle: only the details side changes, the tile side stays. */
export function toggledDetailVisibility(option: ViewOption | undefined): ViewOption {
  const map: Record<string, ViewOption> = { BOTH: "CARD", CARD: "BOTH", NONE: "DETAIL", DETAIL: "NONE" };
  return (option && map[option]) ?? "BOTH";
}
