// Which of the caller's tasks a personal view shows: the inbox list, its
// select-all bulk scope, the personal calendar and the dashboard all read
// through here, so an action reaches exactly the rows the person sees.
import type { FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, cardRightsFor, membershipOfRequest } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { environmentsOfCardTree } from "../models/card-writes.js";
import type { CardRow } from "../models/cards.js";
import { inboxCandidates, type InboxQuery } from "../models/inbox.js";
import { wire } from "../wire.js";
import { cardFilterOf } from "./card-filter-query.js";
import { titleMatcher, searchTermOf } from "./search-words.js";

const option = <T extends string>(values: readonly [T, ...T[]]) => z.union([z.enum(values), z.literal("")]).optional();
const commaList = wire.text(2000);

/** The filters of the inbox request, each a text as the list sends it (lists comma-joined). */
export const inboxFilterFields = {
  search: wire.text(255).optional(),
  order: option(["asc", "desc"]),
  column: option(["priority", "due_date"]),
  completed: option(["all", "conclusion", "not_conclusion"]),
  filter_by: option(["all", "responsible", "created"]),
  environment_id: commaList.optional(),
  responsible: commaList.optional(),
  due_date_from: z.union([wire.day(), z.literal("")]).optional(),
  due_date_to: z.union([wire.day(), z.literal("")]).optional(),
  upcoming: option(["yes", "no"]),
  expired: option(["all", "yes", "no"]),
  priority: commaList.optional(),
  created_from: z.union([wire.day(), z.literal("")]).optional(),
  created_to: z.union([wire.day(), z.literal("")]).optional(),
  conclusion_from: z.union([wire.day(), z.literal("")]).optional(),
  conclusion_to: z.union([wire.day(), z.literal("")]).optional(),
  status: commaList.optional(),
  created_by: commaList.optional(),
  private_tasks: option(["all", "public", "private"]),
  tags: commaList.optional(),
  no_tags: z.union([wire.int().min(0).max(1), z.literal("")]).optional(),
};
export const InboxFilters = z.object(inboxFilterFields);
export type InboxFilterParams = z.infer<typeof InboxFilters>;

export interface SelectedTask {
  card: CardRow;
  /** The environments of the card's tree; none for a private task. */
  tree: number[];
}

export interface InboxSelection {
  /** The tasks in the list's order, `completed` applied. */
  rows: SelectedTask[];
  /** The same tasks before `completed`, for the counts. */
  all: SelectedTask[];
  now: string;
}

const DAY_MS = 24 * 60 * 60 * 1000;
const OPEN = (card: CardRow) => card.date_conclusion === null || card.date_conclusion === "";
const idsOf = (text: string | undefined) => (text ?? "").split(",").map(Number).filter((n) => Number.isInteger(n) && n > 0);

/** Only the filters that are set, "" read as absent. */
function setOnly(params: InboxFilterParams): Record<string, unknown> {
  return Object.fromEntries(Object.entries(params).filter(([, value]) => value !== "" && value !== undefined));
}

export interface SelectionOptions {
  /** Calendar ranges: due from this moment (inclusive) to that one (exclusive). */
  dueRange?: { from: string; to: string };
}

/**
 * The caller's tasks under the inbox's filters. The search follows the list's
 * own rule: the service narrows by one term, then every word must be in the
 * title, so a raw search and the list's sent term reach the same rows.
 */
export function selectInbox(request: FastifyRequest, raw: InboxFilterParams, options: SelectionOptions = {}): InboxSelection {
  const { db, clock } = request.server.services;
  const { enterprise } = membershipOfRequest(request);
  const { user } = authOf(request);
  const params = setOnly(raw) as InboxFilterParams;
  const now = clock.now();
  const filter = cardFilterOf({ ...params, search: searchTermOf(params.search ?? "") }, "flat", { duedate_from: "due_date_from", duedate_to: "due_date_to" });
  const query: InboxQuery = {
    enterpriseId: enterprise.id,
    userId: user.id,
    filter,
    filterBy: params.filter_by || "all",
    completed: "all",
    upcoming: params.upcoming || undefined,
    expired: params.expired === "yes" || params.expired === "no" ? params.expired : undefined,
    now: formatDate(now),
    weekAhead: formatDate(new Date(now.getTime() + 7 * DAY_MS)),
    ...(options.dueRange ? { dueRange: options.dueRange } : {}),
    ...(params.column ? { sort: { by: params.column, direction: params.order === "desc" ? ("desc" as const) : ("asc" as const) } } : {}),
  };
  const environments = new Set(idsOf(params.environment_id));
  const privacy = params.private_tasks || "all";
  const matches = titleMatcher(params.search ?? "");
  const all = inboxCandidates(db, query).flatMap((card) => {
    if (!cardRightsFor(db, card, user.id)) return [];
    if (!matches(card.title ?? "")) return [];
    const tree = environmentsOfCardTree(db, card.id);
    const isPrivate = tree.length === 0;
    if ((privacy === "private" && !isPrivate) || (privacy === "public" && isPrivate)) return [];
    if (environments.size > 0 && !tree.some((id) => environments.has(id))) return [];
    return [{ card, tree }];
  });
  const completed = params.completed || "not_conclusion";
  const rows = completed === "all" ? all : all.filter(({ card }) => OPEN(card) === (completed === "not_conclusion"));
  return { rows, all, now: query.now };
}

/** The inbox's counters over the filtered tasks, so each ready-made view counts what it lists. */
export function selectionCounts(selection: InboxSelection, userId: number) {
  let completed = 0;
  let open = 0;
  let createdMe = 0;
  let createdMeCompleted = 0;
  let privateMeCompleted = 0;
  for (const { card, tree } of selection.all) {
    const done = !OPEN(card);
    if (done) completed += 1;
    else open += 1;
    if (card.user_id === userId) {
      createdMe += 1;
      if (done) createdMeCompleted += 1;
      if (done && tree.length === 0) privateMeCompleted += 1;
    }
  }
  return {
    completed_count: completed,
    not_completed_count: open,
    created_me_count: createdMe,
    private_me_completed: privateMeCompleted,
    created_me_completed_count: createdMeCompleted,
  };
}
