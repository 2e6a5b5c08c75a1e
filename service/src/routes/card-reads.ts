import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, cardOfRequest, cardRoleFor, inputReaderOf, environmentRoleFor, membershipOfRequest, pathId, reaches, type CardLocator, type CardRights } from "../auth/access.js";
import { environmentById, pipelineById, pipelinesOf, toWireEnvironment, toWirePipeline } from "../models/boards.js";
import { fieldsOf } from "../models/environments.js";
import { cardAnswer } from "../models/card-answers.js";
import { ancestorsOf, childCounts, childrenPage, companyCards } from "../models/card-writes.js";
import { historyOfCard } from "../models/card-history.js";
import { wireCommentPage } from "../models/card-comments.js";
import { environmentsOfCompany } from "../models/card-boards.js";
import { wire } from "../wire.js";
import { pathCard, uuidCard } from "./card-access.js";
import { cardInputDetails, inputsOfEnvironments, toWireInput } from "../models/custom-fields.js";

const DetailsQuery = z.object({
  include: wire.text(200).optional(),
  history_limit: wire.int().min(1).max(100).optional(),
  comments_limit: wire.int().min(1).max(100).optional(),
});

const ChildrenQuery = z.object({
  page: wire.int().min(1).max(100_000).optional(),
  // the page size, or the screen of the task details: "pending" or "finish"
  step: z.union([z.enum(["pending", "finish"]), wire.int().min(1).max(200)]).optional(),
  search: wire.text(255).optional(),
  status: z.enum(["pending", "completed"]).optional(),
  sortBy: z.enum(["sort_card", "created_at", "date_conclusion", "priority", "start_date", "title"]).optional(),
  sort: z.enum(["asc", "desc"]).optional(),
  sort_priority: z.enum(["asc", "desc"]).optional(),
});

const SCREEN_STATUS = { pending: "pending", finish: "completed" } as const;

const AllCardsQuery = z.object({ search: wire.text(255).optional(), page: wire.int().min(1).max(100_000).optional() });

const view = (from: CardLocator) => ({ card: "view" as const, from });

/** The caller's role on a private task, in the words of its responsibles. */
const roleOfRights = (rights: CardRights) => (rights.edit ? "edit_content" : rights.comment ? "comment" : "view");

export const cardReadRoutes: FastifyPluginAsync = async (app) => {
  const { db } = app.services;

  /** A page of children in the paginator form the page reads. */
  const children = (request: FastifyRequest<{ Querystring: z.infer<typeof ChildrenQuery> }>, parentId: number, checklist: 0 | 1) => {
    const { query } = request;
    const page = query.page ?? 1;
    const screen = typeof query.step === "string" ? query.step : undefined;
    const perPage = typeof query.step === "number" ? query.step : 20;
    const order = query.sort_priority
      ? { by: "priority" as const, direction: query.sort_priority }
      : query.sortBy && query.sort
        ? { by: query.sortBy, direction: query.sort }
        : undefined;
    const status = screen ? SCREEN_STATUS[screen] : query.status;
    const { rows, total } = childrenPage(db, { parentId, checklist, search: query.search, status, order }, page, perPage);
    const hasMore = page * perPage < total;
    const next = hasMore ? `${request.url.split("?")[0]}?page=${page + 1}&step=${screen ?? perPage}` : null;
    const reader = inputReaderOf(request);
    return { data: rows.map((c) => cardAnswer(db, c.id, reader)), current_page: page, per_page: perPage, next_page_url: next, total };
  };

  /** Every child, open and done: the progress meters count against it. */
  const allChildren = (parentId: number, checklist: 0 | 1) => {
    const counts = childCounts(db, parentId, checklist);
    return counts.pending + counts.done;
  };

  // Task details: the card, its environment, ancestors, and the newest history entries.
  app.get<{ Params: { uuid: string }; Querystring: z.infer<typeof DetailsQuery> }>(
    "/card/:uuid",
    { config: { access: view(uuidCard), query: DetailsQuery } },
    async (request) => {
      const { card: row, rights, environment: home } = cardOfRequest(request);
      const include = new Set((request.query.include ?? "").split(",").map((s) => s.trim()));
      const history = historyOfCard(db, row.id, request.query.history_limit ?? 5);
      const reader = inputReaderOf(request);
      return {
        // a private task (on no board) tells the caller their own role on it
        card: home ? cardAnswer(db, row.id, reader) : { ...cardAnswer(db, row.id, reader), my_role: roleOfRights(rights) },
        // with its field settings, so that a card shown elsewhere reads where its fields show
        environment: home ? { ...toWireEnvironment(home.environment, home.role), ...fieldsOf(db, home.environment.id) } : null,
        environment_inputs: inputsOfEnvironments(db, home ? [home.environment.id] : []).map((i) => toWireInput(db, i)),
        ...(({ content, files }) => ({ content_inputs: content, files }))(cardInputDetails(db, row.id, reader)),
        breadcrumb: ancestorsOf(db, row.id).map((c) => ({ id: c.id, uuid: c.uuid, title: c.title, type: "CARD" })),
        ...(include.has("history") ? { history } : {}),
        ...(include.has("comments") ? { comments: wireCommentPage(db, row.id, { limit: request.query.comments_limit ?? 20 }, authOf(request).user.id) } : {}),
      };
    },
  );

  app.get<{ Params: { id: string } }>("/card/get-with-relatition/:id", { config: { access: view(pathCard) } }, async (request) => ({
    card: cardAnswer(db, pathId(request), inputReaderOf(request)),
  }));

  app.get<{ Params: { id: string }; Querystring: z.infer<typeof ChildrenQuery> }>(
    "/card/:id/subtask",
    { config: { access: view(pathCard), query: ChildrenQuery } },
    async (request) => {
      const parentId = pathId(request);
      return { subtasks: children(request, parentId, 0), total: allChildren(parentId, 0) };
    },
  );

  app.get<{ Params: { id: string }; Querystring: z.infer<typeof ChildrenQuery> }>(
    "/card/:id/checklist",
    { config: { access: view(pathCard), query: ChildrenQuery } },
    async (request) => {
      const parentId = pathId(request);
      return { checklist: children(request, parentId, 1), total: allChildren(parentId, 1) };
    },
  );

  for (const [path, checklist] of [
    ["/card/subtaskamount/:id", 0],
    ["/card/checklistamount/:id", 1],
  ] as const) {
    app.get<{ Params: { id: string } }>(path, { config: { access: view(pathCard) } }, async (request) => {
      const counts = childCounts(db, pathId(request), checklist);
      return { amount_subtask_pending: counts.pending, amount_card_conclusion: counts.done };
    });
  }

  // Cards of the company the caller may see, by title, for pickers (moving a card, linking a conversation).
  app.get<{ Params: { companyId: string }; Querystring: z.infer<typeof AllCardsQuery> }>(
    "/card/all-card/:companyId",
    { config: { access: { company: "member", from: (request) => pathId(request, "companyId") }, query: AllCardsQuery } },
    async (request) => {
      const { enterprise } = membershipOfRequest(request);
      const { user } = authOf(request);
      const page = request.query.page ?? 1;
      const perPage = 20;
      const visible = companyCards(db, enterprise.id, request.query.search ?? "").filter((c) => reaches(cardRoleFor(db, c, user.id), "view"));
      // the ids above each card (top down), so a picker can leave out a card's own subtree
      const reader = inputReaderOf(request);
      const data = visible.slice((page - 1) * perPage, page * perPage).map((c) => {
        const card = cardAnswer(db, c.id, reader)!;
        // where the picker says the card is
        const environment = card.environment_id === null ? undefined : environmentById(db, card.environment_id);
        const column = card.pipeline_id === null ? undefined : pipelineById(db, card.pipeline_id);
        return { ...card, ancestor_ids: ancestorsOf(db, c.id).map((a) => a.id), environment_name: environment?.name ?? null, pipeline_name: column?.name ?? null };
      });
      const more = page * perPage < visible.length;
      return { card: { data, current_page: page, next_page_url: more ? `${request.url.split("?")[0]}?${new URLSearchParams({ search: request.query.search ?? "", page: String(page + 1) })}` : null, total: visible.length } };
    },
  );

  // The environments the caller may place cards in (role "edit" and above), each with its columns.
  app.get("/environment/pipeline", { config: { access: { company: "member" } } }, async (request) => {
    const { enterprise } = membershipOfRequest(request);
    const { user } = authOf(request);
    const environment = [];
    for (const env of environmentsOfCompany(db, enterprise.id)) {
      const role = environmentRoleFor(db, env, user.id);
      if (role !== "edit" && role !== "complete_access" && role !== "owner") continue;
      environment.push({ ...toWireEnvironment(env, role), pipelines: pipelinesOf(db, env.id).map(toWirePipeline) });
    }
    return { environment };
  });
};
