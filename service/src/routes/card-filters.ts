import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, cardRoleFor, environmentOfRequest, inputReaderOf, membershipOfRequest, pathId, type EnvironmentLocator } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { notFound } from "../errors.js";
import { environmentById, pipelineById } from "../models/boards.js";
import { cardAnswer } from "../models/card-answers.js";
import { pivotsOfCard, toWirePivot } from "../models/cards.js";
import {
  defaultFiltersOf,
  enterpriseCardCreators,
  environmentCardCreators,
  saveDefaultFilter,
  saveSessionFilters,
  sessionFiltersOf,
  VIEW_KEYS,
} from "../models/saved-filters.js";
import { wire } from "../wire.js";
import { inboxFilterFields, selectInbox, selectionCounts } from "./inbox-selection.js";

const ViewQuery = z.object({ view: z.enum(VIEW_KEYS, "Visão inválida: use kanban, list, calendar ou grafic.") });
// A filter record is kept as sent; its size is bounded, its shape is the page's.
const FilterRecord = z.record(z.string().max(40), z.unknown()).nullable().refine((value) => JSON.stringify(value).length <= 20_000, "Filtro grande demais.");
const DefaultBody = z.object({ filter: FilterRecord });
const SessionBody = z.object({ filters: FilterRecord });

const InboxQuerySchema = z.looseObject({
  ...inboxFilterFields,
  user_id: wire.id().optional(),
  enterprise_id: wire.id().optional(),
  page: wire.int().min(1).max(100_000).optional(),
  per_page: wire.int().min(1).max(100).optional(),
});
type InboxParams = z.infer<typeof InboxQuerySchema>;

const INBOX_PAGE_SIZE = 25;

/** The environment of the path's numeric id. */
const environmentOfPath: EnvironmentLocator = (request) => [pathId(request)];

/** "Environment / Column" of the card's home link, or of the nearest linked task above it. */
function pathOf(request: FastifyRequest, cardId: number): string {
  const { db } = request.server.services;
  const pivots = pivotsOfCard(db, cardId);
  const home = pivots.find((p) => p.default_environment === 1) ?? pivots[0];
  if (!home) return "";
  const environment = environmentById(db, home.environment_id);
  const column = pipelineById(db, home.pipeline_id);
  return [environment?.name, column?.name].filter(Boolean).join(" / ");
}

export const cardFilterRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;
  const stamp = () => formatDate(clock.now());

  // Every member reads the environment's default filters; only those who manage it change them.
  app.get<{ Params: { id: string } }>("/environments/:id/default-filter", { config: { access: { environment: "view", from: environmentOfPath } } }, async (request) =>
    defaultFiltersOf(db, environmentOfRequest(request).environment.id),
  );

  app.put<{ Params: { id: string }; Querystring: z.infer<typeof ViewQuery>; Body: z.infer<typeof DefaultBody> }>(
    "/environments/:id/default-filter",
    { config: { access: { environment: "complete_access", from: environmentOfPath }, query: ViewQuery, body: DefaultBody } },
    async (request) => {
      const { environment } = environmentOfRequest(request);
      saveDefaultFilter(db, environment.id, request.query.view, request.body.filter, authOf(request).user.id, stamp());
      return defaultFiltersOf(db, environment.id);
    },
  );

  app.get<{ Params: { id: string } }>("/environments/:id/my-session-filters", { config: { access: { environment: "view", from: environmentOfPath } } }, async (request) =>
    sessionFiltersOf(db, environmentOfRequest(request).environment.id, authOf(request).user.id),
  );

  app.put<{ Params: { id: string }; Querystring: z.infer<typeof ViewQuery>; Body: z.infer<typeof SessionBody> }>(
    "/environments/:id/my-session-filters",
    { config: { access: { environment: "view", from: environmentOfPath }, query: ViewQuery, body: SessionBody } },
    async (request) => {
      const { environment } = environmentOfRequest(request);
      const userId = authOf(request).user.id;
      saveSessionFilters(db, environment.id, userId, request.query.view, request.body.filters, stamp());
      return sessionFiltersOf(db, environment.id, userId);
    },
  );

  app.get<{ Params: { id: string } }>("/environment/:id/card-creators", { config: { access: { environment: "view", from: environmentOfPath } } }, async (request) => ({
    data: environmentCardCreators(db, environmentOfRequest(request).environment.id),
  }));

  app.get<{ Params: { uuid: string } }>(
    "/enterprise/:uuid/card-creators",
    { config: { access: { company: "member", from: (request) => (request.params as { uuid: string }).uuid } } },
    async (request) => ({ data: enterpriseCardCreators(db, membershipOfRequest(request).enterprise.id) }),
  );

  // The caller's own tasks of the company: those they are responsible for or created, private ones included.
  app.get<{ Querystring: InboxParams }>("/card/inbox-subtask", { config: { access: { company: "member" }, query: InboxQuerySchema } }, async (request) => {
    const q = request.query;
    const { enterprise } = membershipOfRequest(request);
    const { user } = authOf(request);
    // the inbox is always the caller's own: another person's id or company is not a way in
    if ((q.user_id !== undefined && q.user_id !== user.id) || (q.enterprise_id !== undefined && q.enterprise_id !== enterprise.id)) throw notFound("Caixa de entrada não encontrada.");
    const selection = selectInbox(request, q);
    const rows = selection.rows;
    const page = q.page ?? 1;
    const size = q.per_page ?? INBOX_PAGE_SIZE;
    const slice = rows.slice((page - 1) * size, page * size);
    const reader = inputReaderOf(request);
    const data = slice.map(({ card, tree }) => {
      const answer = cardAnswer(db, card.id, reader)!;
      const pivots = pivotsOfCard(db, card.id).map(toWirePivot);
      const home = pivots.find((p) => p.default_environment === 1) ?? pivots[0];
      const open = card.date_conclusion === null || card.date_conclusion === "";
      return {
        card: answer,
        card_id: card.id,
        card_pivots_filtered: pivots,
        path: pathOf(request, card.id),
        due_date: card.due_date,
        priority: card.priority,
        date_conclusion: card.date_conclusion,
        progress: card.progress,
        user_id: card.user_id,
        private: tree.length === 0 ? 1 : 0,
        default_environment: home?.environment_id ?? tree[0] ?? null,
        role_environment: tree.length === 0 ? null : cardRoleFor(db, card, user.id),
        is_overdue: open && card.due_date !== null && card.due_date !== "" && card.due_date < selection.now,
      };
    });
    const more = page * size < rows.length;
    const next = new URLSearchParams(Object.entries(q).flatMap(([k, v]) => (typeof v === "string" || typeof v === "number" ? [[k, String(v)]] : [])));
    next.set("page", String(page + 1));
    return {
      tasks: { data, current_page: page, per_page: size, total: rows.length, next_page_url: more ? `/api/card/inbox-subtask?${next}` : null },
      ...selectionCounts(selection, user.id),
      my_tasks_style: null,
    };
  });
};
