// A card's own value of a field, read from the `inputs` its answers carry:
// what the inline cells of the subtask table and the list view edit.
import { positiveId, type CardInputValue, type InputCard, type InputContent } from "../input-records";

/** A card's value of the field, as the card's `inputs` list carries it; an empty value when it has none. */
export function valueInInputs(list: unknown, field: InputCard): InputContent {
  const inputs = Array.isArray(list) ? (list as CardInputValue[]) : [];
  const entry = inputs.find((i) => positiveId(i.input_card_id ?? i.input_id) === field.id);
  const relationId = positiveId(entry?.relation_card_id);
  const title = entry?.relation_card?.title;
  return {
    id: positiveId(entry?.content_id) ?? 0,
    input_card_id: field.id,
    content: typeof entry?.content === "string" ? entry.content : "null",
    option_select_id: positiveId(entry?.option_select_id),
    option_select: entry?.option_select ? { content: entry.option_select.content ?? "", color: entry.option_select.color ?? null } : null,
    relation_card_id: relationId,
    relation_environment_id: null,
    relation_card: relationId && typeof title === "string" ? { title, uuid: entry?.relation_card?.uuid ?? null } : null,
    currency_code: entry?.currency_code ?? null,
    country_code: entry?.country_code ?? null,
    read_only: entry?.read_only === true,
    upload_file: null,
  };
}
