// The one card filter of every card read (board, column, the caller's task
// inbox): the filter record as the service understands it, the SQL it
// becomes, and the sorts each read may ask for. All conditions read the card
// under the alias `c`.

/** What a read narrows its cards by. Every list empty and every bound absent means no filter. */
export interface CardFilter {
  search?: string;
  /** User ids; "none" matches cards without any responsible person. */
  responsible: (number | "none")[];
  priority: string[];
  /** Label ids. */
  tags: number[];
  /** Cards without any label (alone, or beside `tags`: either matches). */
  noTags: boolean;
  status: ("pending" | "in_progress" | "completed")[];
  createdBy: number[];
  /** "yyyy-MM-dd" bounds, both inclusive, compared as whole days. */
  dueFrom?: string;
  dueTo?: string;
  createdFrom?: string;
  createdTo?: string;
  conclusionFrom?: string;
  conclusionTo?: string;
}

export const noFilter = (): CardFilter => ({ responsible: [], priority: [], tags: [], noTags: false, status: [], createdBy: [] });

/** LIKE's own wildcards in a search text match only themselves. */
export const escapeLike = (text: string) => text.replace(/[\\%_]/g, (ch) => `\\${ch}`);

const marks = (list: readonly unknown[]) => list.map(() => "?").join(", ");

const STATUS_SQL: Record<CardFilter["status"][number], string> = {
  completed: "(c.date_conclusion IS NOT NULL AND c.date_conclusion <> '')",
  in_progress: "((c.date_conclusion IS NULL OR c.date_conclusion = '') AND c.progress IS NOT NULL AND c.progress <> '')",
  pending: "((c.date_conclusion IS NULL OR c.date_conclusion = '') AND (c.progress IS NULL OR c.progress = ''))",
};

function range(where: string[], args: unknown[], column: string, from: string | undefined, to: string | undefined): void {
  // Stamps are "yyyy-MM-dd HH:mm:ss"; the day part decides, whatever the time.
  if (from) {
    where.push(`substr(${column}, 1, 10) >= ?`);
    args.push(from);
  }
  if (to) {
    where.push(`substr(${column}, 1, 10) <= ?`);
    args.push(to);
  }
}

/** The filter as SQL conditions joined by AND (trashed cards always left out). */
export function cardFilterWhere(filter: CardFilter): { sql: string; args: unknown[] } {
  // Trashed cards stay linked to their columns until restored or destroyed.
  const where = ["c.deleted_at IS NULL"];
  const args: unknown[] = [];
  const search = filter.search?.trim();
  if (search) {
    where.push("c.title LIKE ? ESCAPE '\\'");
    args.push(`%${escapeLike(search)}%`);
  }
  if (filter.priority.length) {
    where.push(`c.priority IN (${marks(filter.priority)})`);
    args.push(...filter.priority);
  }
  const people = filter.responsible.filter((id): id is number => id !== "none");
  const either: string[] = [];
  if (people.length) {
    either.push(`EXISTS (SELECT 1 FROM card_responsables r WHERE r.card_id = c.id AND r.user_id IN (${marks(people)}))`);
    args.push(...people);
  }
  if (filter.responsible.includes("none")) either.push("NOT EXISTS (SELECT 1 FROM card_responsables r WHERE r.card_id = c.id)");
  if (either.length) where.push(`(${either.join(" OR ")})`);
  const tagged: string[] = [];
  if (filter.tags.length) {
    tagged.push(`EXISTS (SELECT 1 FROM label_card_actives l WHERE l.card_id = c.id AND l.label_card_id IN (${marks(filter.tags)}))`);
    args.push(...filter.tags);
  }
  if (filter.noTags) tagged.push("NOT EXISTS (SELECT 1 FROM label_card_actives l WHERE l.card_id = c.id)");
  if (tagged.length) where.push(`(${tagged.join(" OR ")})`);
  if (filter.status.length) where.push(`(${filter.status.map((s) => STATUS_SQL[s]).join(" OR ")})`);
  if (filter.createdBy.length) {
    where.push(`c.user_id IN (${marks(filter.createdBy)})`);
    args.push(...filter.createdBy);
  }
  range(where, args, "c.due_date", filter.dueFrom, filter.dueTo);
  range(where, args, "c.created_at", filter.createdFrom, filter.createdTo);
  range(where, args, "c.date_conclusion", filter.conclusionFrom, filter.conclusionTo);
  return { sql: where.join(" AND "), args };
}

export type SortDirection = "asc" | "desc";
type Sql = "ASC" | "DESC";

// Priorities rank from the most urgent; cards without one come last either way.
const PRIORITY_RANK = "CASE lower(c.priority) WHEN 'urgente' THEN 0 WHEN 'alta' THEN 1 WHEN 'média' THEN 2 WHEN 'media' THEN 2 WHEN 'baixa' THEN 3 ELSE NULL END";

/**
 * The ORDER BY of each sort a read accepts. Only these names reach SQL: a
 * read takes its sort from this table, never from the request's text.
 */
export const CARD_SORTS = {
  sort: (d: Sql) => `p.sort_card ${d}, p.id ${d}`,
  created_at: (d: Sql) => `c.created_at ${d}, c.id ${d}`,
  priority: (d: Sql) => `(${PRIORITY_RANK}) IS NULL, ${PRIORITY_RANK} ${d}, c.id ${d}`,
  due_date: (d: Sql) => `c.due_date IS NULL, c.due_date ${d}, c.id ${d}`,
} as const;
export type CardSort = keyof typeof CARD_SORTS;

export function cardOrder(sort: CardSort, direction: SortDirection): string {
  return CARD_SORTS[sort](direction === "desc" ? "DESC" : "ASC");
}
