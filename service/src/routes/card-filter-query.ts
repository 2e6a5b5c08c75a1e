// Reads the card filter from a request's query, in either form the page sends:
// nested (`filters[field]`, `filters[field][]`, the board and column reads) or
// flat (one comma-joined parameter per list, the inbox and calendars).
import { badRequest } from "../errors.js";
import { noFilter, type CardFilter } from "../models/card-filters.js";
import { isCalendarDay } from "../wire.js";

const STATUSES = new Set(["pending", "in_progress", "completed"]);

/** A query's values by name: nested entries under their field, flat ones split at commas. */
function valuesOf(query: Record<string, unknown>, nested: boolean): Map<string, string[]> {
  const out = new Map<string, string[]>();
  for (const [key, value] of Object.entries(query)) {
    let name = key;
    if (nested) {
      const match = /^filters\[([a-z_]+)\](?:\[\d*\])?$/.exec(key);
      if (!match) continue;
      name = match[1]!;
    }
    const raw = (Array.isArray(value) ? value : [value]).filter((v): v is string | number => typeof v === "string" || typeof v === "number").map(String);
    const values = (nested ? raw : raw.flatMap((v) => v.split(","))).map((v) => v.trim()).filter((v) => v !== "");
    out.set(name, [...(out.get(name) ?? []), ...values]);
  }
  return out;
}

const ids = (values: string[] | undefined) => (values ?? []).map(Number).filter((n) => Number.isInteger(n) && n > 0);

/** Parameter names of a read, where they differ from the filter record's own field names. */
export interface FilterNames {
  duedate_from?: string;
  duedate_to?: string;
}

export function cardFilterOf(query: Record<string, unknown>, form: "nested" | "flat", names: FilterNames = {}): CardFilter {
  const values = valuesOf(query, form === "nested");
  const flat = form === "flat" ? values : valuesOf(query, false);
  const day = (name: string) => {
    const value = values.get(name)?.[0];
    if (value === undefined) return undefined;
    if (!isCalendarDay(value)) throw badRequest(`Filtro ${name} inválido: use aaaa-mm-dd.`);
    return value;
  };
  const responsible = values.get("responsible") ?? [];
  const filter = noFilter();
  filter.search = typeof query.search === "string" ? query.search : undefined;
  filter.responsible = [...ids(responsible), ...(responsible.includes("none") ? (["none"] as const) : [])];
  filter.priority = values.get("priority") ?? [];
  filter.tags = ids(values.get("tags"));
  // `no_tags` sits beside the record in the nested form, or inside it
  filter.noTags = [...(flat.get("no_tags") ?? []), ...(values.get("no_tags") ?? [])].some((v) => v === "1" || v === "true");
  filter.status = (values.get("status") ?? []).filter((s): s is CardFilter["status"][number] => STATUSES.has(s));
  filter.createdBy = ids(values.get("created_by"));
  filter.dueFrom = day(names.duedate_from ?? "duedate_from");
  filter.dueTo = day(names.duedate_to ?? "duedate_to");
  filter.createdFrom = day("created_from");
  filter.createdTo = day("created_to");
  filter.conclusionFrom = day("conclusion_from");
  filter.conclusionTo = day("conclusion_to");
  return filter;
}
