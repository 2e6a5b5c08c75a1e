// The nine field types, the words older records use for them, and the one
// test of "no value" every view shares.

export type InputType = "text" | "number" | "date" | "datetime-local" | "select" | "file" | "relation" | "link" | "currency";

/** The creatable types in menu order, with their labels. */
export const FIELD_TYPES: ReadonlyArray<{ value: InputType; labelKey: string; label: string }> = [
  { value: "text", labelKey: "field_type_text", label: "Texto" },
  { value: "number", labelKey: "field_type_number", label: "Número" },
  { value: "date", labelKey: "field_type_date", label: "Data" },
  { value: "datetime-local", labelKey: "field_type_datetime", label: "Data e Hora" },
  { value: "select", labelKey: "field_type_select", label: "Select" },
  { value: "file", labelKey: "field_type_file", label: "Arquivo" },
  { value: "relation", labelKey: "field_type_relation", label: "Relação" },
  { value: "link", labelKey: "field_type_link", label: "Link" },
  { value: "currency", labelKey: "field_type_currency", label: "Moeda" },
];

/** A type word outside the list is shown as the first entry. */
export const fieldTypeEntry = (type: string) => FIELD_TYPES.find((t) => t.value === type) ?? FIELD_TYPES[0]!;

const ALIASES: Record<string, string> = { datetime: "datetime-local", site: "link", website: "link", relatition: "relation" };

/** A stored type trimmed and lower-cased, with the older words read as today's; any other word stays. */
export function normalizeInputType(type: unknown): string {
  const word = typeof type === "string" ? type.trim().toLowerCase() : "";
  return ALIASES[word] ?? word;
}

/** False for null, undefined, and texts that are empty, "null" or "undefined" in any case. */
export function hasValue(value: unknown): boolean {
  if (value === null || value === undefined) return false;
  const text = String(value).trim().toLowerCase();
  return text !== "" && text !== "null" && text !== "undefined";
}

/** Types whose value is typed text: an emptied one is written as "null". */
export const TEXT_LIKE_TYPES: ReadonlySet<string> = new Set(["text", "number", "link", "currency"]);
