// Who and which labels the selected rows hold, for the marks of the bar's
// people and label menus: every row, some rows, or none.

type Obj = Record<string, unknown>;

/** A selected row as far as the menus read it. */
export interface BulkRow {
  id: number;
  responsable?: unknown;
  responsables?: unknown;
  label_cards_active?: unknown;
}

export type Mark = "all" | "some" | "none";

/** 0 of a shown count (or a shown count of 0) is none; at least the count is all. */
export function markOf(count: number, shown: number): Mark {
  if (count === 0 || shown === 0) return "none";
  return count >= shown ? "all" : "some";
}

const asObj = (v: unknown): Obj | undefined => (v !== null && typeof v === "object" ? (v as Obj) : undefined);
const positive = (v: unknown): number | undefined => {
  const n = typeof v === "string" && v.trim() !== "" ? Number(v) : v;
  return typeof n === "number" && Number.isInteger(n) && n > 0 ? n : undefined;
};
const listOf = (v: unknown): unknown[] => (Array.isArray(v) ? v : []);

export interface Person {
  id: number;
  name: string;
  photo?: string | null;
  email?: string | null;
}

export interface Tag {
  id: number;
  name: string;
  color: string;
}

/** A person of a row: `user.id`, else `user_id`, else `id`. */
export function personOf(entry: unknown): Person | undefined {
  const e = asObj(entry);
  const user = asObj(e?.user);
  const id = positive(user?.id) ?? positive(e?.user_id) ?? positive(e?.id);
  if (id === undefined) return undefined;
  const name = String(user?.name ?? e?.name ?? "");
  return { id, name, photo: (user?.photo ?? e?.photo ?? null) as string | null, email: (user?.email ?? e?.email ?? null) as string | null };
}

export const NO_COLOUR = "#9ca3af";

/** A label of a row: `label_card.id`, else `label_card_id`, else `id`. */
export function tagOf(entry: unknown): Tag | undefined {
  const e = asObj(entry);
  const label = asObj(e?.label_card);
  const id = positive(label?.id) ?? positive(e?.label_card_id) ?? positive(e?.id);
  if (id === undefined) return undefined;
  const color = (label?.color ?? e?.color) as string | null | undefined;
  return { id, name: String(label?.name ?? e?.name ?? ""), color: color || NO_COLOUR };
}

/** How many rows hold each id; a row counts once however often it names it. */
function countRows<T extends { id: number }>(rows: readonly BulkRow[], read: (row: BulkRow) => unknown[], of: (e: unknown) => T | undefined) {
  const counts = new Map<number, number>();
  const found = new Map<number, T>();
  for (const row of rows) {
    const seen = new Set<number>();
    for (const entry of read(row)) {
      const item = of(entry);
      if (!item || seen.has(item.id)) continue;
      seen.add(item.id);
      counts.set(item.id, (counts.get(item.id) ?? 0) + 1);
      if (!found.has(item.id)) found.set(item.id, item);
    }
  }
  return { counts, found };
}

export interface Marked<T> {
  item: T;
  mark: Mark;
}

/** The menu's list: the known entries joined with those of the rows (the known entry wins), sorted by name. */
function joined<T extends { id: number; name: string }>(known: readonly T[], counts: Map<number, number>, found: Map<number, T>, shown: number): Marked<T>[] {
  const byId = new Map<number, T>(found);
  for (const item of known) byId.set(item.id, item);
  return [...byId.values()]
    .sort((a, b) => a.name.localeCompare(b.name, "pt-BR"))
    .map((item) => ({ item, mark: markOf(counts.get(item.id) ?? 0, shown) }));
}

const peopleOfRow = (row: BulkRow) => listOf(row.responsable ?? row.responsables);
const labelsOfRow = (row: BulkRow) => listOf(row.label_cards_active);

export function markedPeople(members: readonly Person[], rows: readonly BulkRow[]): Marked<Person>[] {
  const { counts, found } = countRows(rows, peopleOfRow, personOf);
  return joined(members, counts, found, rows.length);
}

export function markedTags(labels: readonly Tag[], rows: readonly BulkRow[]): Marked<Tag>[] {
  const { counts, found } = countRows(rows, labelsOfRow, tagOf);
  return joined(labels, counts, found, rows.length);
}

/** Choosing an entry every row has takes it off all of them; otherwise it is added to the rest. */
export const modeFor = (mark: Mark): "merge" | "remove" => (mark === "all" ? "remove" : "merge");
