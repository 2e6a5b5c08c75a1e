// The view filters in the form the board and column endpoints read them.
import { format, isValid } from "date-fns";
import type { BoardView, CardFilters } from "./board-types";

const NO_TAGS = "no_tags";

/** A due-date bound as "yyyy-MM-dd": a date is formatted, text passes unchanged, empty gives nothing. */
export function dayBound(value: Date | string | null | undefined): string | undefined {
  if (value instanceof Date) return isValid(value) ? format(value, "yyyy-MM-dd") : undefined;
  if (typeof value === "string" && value.trim() !== "") return value;
  return undefined;
}

function dateBounds(view: BoardView): CardFilters {
  const out: CardFilters = {};
  const from = dayBound(view.from);
  const to = dayBound(view.to);
  if (from !== undefined) out.duedate_from = from;
  if (to !== undefined) out.duedate_to = to;
  return out;
}

/** Every key of the record but tags, plus tags without the pseudo-tag and `no_tags` = 1 when it was chosen. */
function withTags(filters: CardFilters, alwaysTags: boolean): CardFilters {
  const { tags, ...rest } = filters;
  const out: CardFilters = { ...rest };
  if (Array.isArray(tags)) {
    out.tags = tags.filter((t) => t !== NO_TAGS);
    if (tags.includes(NO_TAGS)) out.no_tags = 1;
  } else if (alwaysTags) {
    out.tags = [];
  }
  return out;
}

/** The board endpoint's form, with the search text; the card move sends it as its view too. */
export function toBoardViewFilters(view: BoardView): { search: string; filters: CardFilters } {
  return { search: view.search ?? "", filters: { ...withTags(view.filters ?? {}, true), ...dateBounds(view) } };
}

/** The column endpoint's form: tags only when the record holds a list; only the bounds without a record. */
export function toColumnViewFilters(view: BoardView): CardFilters {
  if (!view.filters) return dateBounds(view);
  return { ...withTags(view.filters, false), ...dateBounds(view) };
}
