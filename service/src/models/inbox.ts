// The caller's task inbox: tasks and subtasks of a company that are theirs
// (they are responsible for it, or created it), in the asked or the inbox's own order.
import type { Db } from "../db/database.js";
import { cardFilterWhere, cardOrder, type CardFilter, type SortDirection } from "./card-filters.js";
import { notTemplateCard } from "./card-models.js";
import type { CardRow } from "./cards.js";

export type InboxSort = "priority" | "due_date";

export interface InboxQuery {
  enterpriseId: number;
  userId: number;
  filter: CardFilter;
  /** "responsible": only tasks the caller is responsible for; "created": only those they created. */
  filterBy: "all" | "responsible" | "created";
  completed: "all" | "conclusion" | "not_conclusion";
  /** Due within the next seven days ("yes") or without a due date ("no"). */
  upcoming?: "yes" | "no";
  /** Past due and open ("yes"), or not ("no"). */
  expired?: "yes" | "no";
  /** "yyyy-MM-dd HH:mm:ss" now, and the day seven days on. */
  now: string;
  weekAhead: string;
  /** Due from `from` (inclusive) to `to` (exclusive), "yyyy-MM-dd HH:mm:ss". */
  dueRange?: { from: string; to: string };
  sort?: { by: InboxSort; direction: SortDirection };
}

const OPEN = "(c.date_conclusion IS NULL OR c.date_conclusion = '')";

/** The candidate cards in order; the caller checks each one's reach. */
export function inboxCandidates(db: Db, q: InboxQuery): CardRow[] {
  const { sql, args } = cardFilterWhere(q.filter);
  const where = [sql, "c.enterprise_id = ?", "c.checklist = 0", notTemplateCard("c")];
  args.push(q.enterpriseId);
  const responsible = "EXISTS (SELECT 1 FROM card_responsables r WHERE r.card_id = c.id AND r.user_id = ?)";
  if (q.filterBy === "responsible") {
    where.push(responsible);
    args.push(q.userId);
  } else if (q.filterBy === "created") {
    where.push("c.user_id = ?");
    args.push(q.userId);
  } else {
    where.push(`(${responsible} OR c.user_id = ?)`);
    args.push(q.userId, q.userId);
  }
  if (q.completed === "conclusion") where.push(`NOT ${OPEN}`);
  if (q.completed === "not_conclusion") where.push(OPEN);
  if (q.upcoming === "yes") {
    where.push("c.due_date >= ? AND c.due_date <= ?");
    args.push(q.now, q.weekAhead);
  }
  if (q.upcoming === "no") where.push("(c.due_date IS NULL OR c.due_date = '')");
  if (q.dueRange) {
    where.push("c.due_date IS NOT NULL AND c.due_date <> '' AND c.due_date >= ? AND c.due_date < ?");
    args.push(q.dueRange.from, q.dueRange.to);
  }
  if (q.expired === "yes") {
    where.push(`c.due_date IS NOT NULL AND c.due_date <> '' AND c.due_date < ? AND ${OPEN}`);
    args.push(q.now);
  }
  if (q.expired === "no") {
    where.push(`(c.due_date IS NULL OR c.due_date = '' OR c.due_date >= ? OR NOT ${OPEN})`);
    args.push(q.now);
  }
  // Without a sort: open tasks first, the nearest due date first, undated ones last, newest first among equals.
  const order = q.sort ? cardOrder(q.sort.by, q.sort.direction) : `NOT ${OPEN}, c.due_date IS NULL, c.due_date ASC, c.id DESC`;
  return db.prepare(`SELECT c.* FROM cards c WHERE ${where.join(" AND ")} ORDER BY ${order}`).all(...args) as CardRow[];
}
