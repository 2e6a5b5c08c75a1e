// A card's field values as every view shows them: the display text and colour
// by type, and one changed value merged into a card's `inputs` list.
import { getLetterColor } from "../../core/components";
import { firstNumber, type CardInputValue } from "./input-records";
import { hasValue, normalizeInputType } from "./input-types";
import { formatCurrency } from "./currency";

const trimmed = (value: unknown) => (value === null || value === undefined ? "" : String(value).trim());

/** The text shown for a value, by its normalised type. */
export function displayValue(v: CardInputValue, language = "pt-BR"): string {
  const type = normalizeInputType(v.type);
  if (hasValue(v.value)) return trimmed(v.value);
  if (type === "relation") {
    const title = [v.relation_card?.title, v.relation_card_title].find(hasValue);
    return title !== undefined ? trimmed(title) : trimmed(v.content);
  }
  if (type === "select") {
    const option = [v.option_select?.content, v.option_select_content].find(hasValue);
    return option !== undefined ? trimmed(option) : trimmed(v.content);
  }
  if (type === "currency") return formatCurrency(v.content, v.currency_code, language);
  return trimmed(v.content);
}

/** The colour of a select or relation value; none for other types. */
export function valueColor(v: CardInputValue, shown: string): string | undefined {
  const type = normalizeInputType(v.type);
  if (type !== "select" && type !== "relation") return undefined;
  if (hasValue(v.color)) return String(v.color);
  if (type === "select") {
    const color = [v.option_select?.color, v.option_select_color].find(hasValue);
    return color === undefined ? undefined : String(color);
  }
  const first = shown.charAt(0).toUpperCase();
  return first ? getLetterColor(first) : undefined;
}

/** A copy with the name trimmed, the type normalised, and the display value and colour filled. */
export function normalizeInput(v: CardInputValue, language = "pt-BR"): CardInputValue {
  const value = displayValue(v, language);
  return { ...v, name: trimmed(v.name), type: normalizeInputType(v.type), value, color: valueColor(v, value) ?? null };
}

const idKey = (v: CardInputValue): string | undefined => {
  const id = firstNumber(v.input_card_id, v.input_id, v.id);
  return id === undefined ? undefined : `id:${id}`;
};

const sortOf = (v: CardInputValue) => firstNumber(v.sort, v.input_sort);

const nameKey = (v: CardInputValue): string | undefined => {
  const name = trimmed(v.name).toLowerCase();
  const type = normalizeInputType(v.type);
  if (!name && !type) return undefined;
  const sort = sortOf(v);
  return `${name}::${type}${sort === undefined ? "" : `::${sort}`}`;
};

/** Puts one changed value into a card's `inputs`: replacing its entry, removing it when emptied, else inserting it by sort. */
export function mergeInputValue(list: readonly CardInputValue[], changed: CardInputValue, language = "pt-BR"): CardInputValue[] {
  const next = normalizeInput(changed, language);
  const nextId = idKey(next);
  const nextName = nameKey(next);
  const sameName = list.filter((entry) => nextName !== undefined && nameKey(normalizeInput(entry, language)) === nextName).length;
  const filled = hasValue(next.value);
  const matches = (entry: CardInputValue) => {
    const entryId = idKey(entry);
    if (entryId !== undefined && nextId !== undefined) return entryId === nextId;
    return sameName <= 1 && nextName !== undefined && nameKey(normalizeInput(entry, language)) === nextName;
  };
  let matched = false;
  const walked: CardInputValue[] = [];
  for (const entry of list) {
    if (!matches(entry)) {
      walked.push(entry);
      continue;
    }
    if (!matched && filled) walked.push({ ...entry, ...next });
    matched = true;
  }
  if (matched || !filled) return walked;
  const own = sortOf(next);
  const at = own === undefined ? -1 : walked.findIndex((entry) => (sortOf(entry) ?? -Infinity) > own);
  if (at < 0) return [...walked, next];
  return [...walked.slice(0, at), next, ...walked.slice(at)];
}
