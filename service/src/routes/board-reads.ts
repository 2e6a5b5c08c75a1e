import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, environmentOfRequest, inputReaderOf, pathId, type EnvironmentLocator } from "../auth/access.js";
import type { InputReader } from "../models/custom-fields.js";
import { formatDate } from "../dates.js";
import { badRequest, notFound } from "../errors.js";
import { pipelineById, pipelinesOf, toWirePipeline } from "../models/boards.js";
import { columnCardPage, type BoardView } from "../models/board-cards.js";
import { cardAnswers, type CardAnswer } from "../models/card-answers.js";
import { pivotEntry } from "../models/card-writes.js";
import type { CardPivotRow } from "../models/cards.js";
import { environmentByUuid } from "../models/environments.js";
import { columnVisibilityOf, saveColumnVisibility } from "../models/pipelines.js";
import { isUuid, wire } from "../wire.js";
import { cardFilterOf } from "./card-filter-query.js";
import { columnEnvironment } from "./card-access.js";

const PAGE_SIZE = 8;
const MAX_PAGE_SIZE = 100;

const order = z.enum(["asc", "desc"], "Use asc ou desc.").optional();
const sortBy = z.enum(["sort", "created_at"], "Use sort ou created_at.").optional();
const perPage = wire.int().min(1).max(MAX_PAGE_SIZE).optional();
const pageNumber = wire.int().min(1).max(100_000).optional();

// The view filters travel as `filters[key]` and `filters[key][]` (the page client's nested form), read by `viewOf`.
const BoardQuery = z.looseObject({ per_page: perPage, order, sort_by: sortBy, search: wire.text(255).optional(), page: pageNumber });
const ColumnQuery = z.looseObject({
  per_page: perPage,
  order,
  sortBy,
  search: wire.text(255).optional(),
  nextPage: pageNumber,
  // The cursor form is accepted and read as the first page: the page never sends one.
  after: wire.text(200).optional(),
});
const VisibilityBody = z.object({ column_visibility: z.record(wire.text(120), z.boolean()) });

/** The view of a board or column read: order and the filter of the query's nested form. */
function viewOf(query: Record<string, unknown>, sort: "sort" | "created_at" | undefined): BoardView {
  return { order: query.order === "desc" ? "desc" : "asc", sortBy: sort ?? "sort", filter: cardFilterOf(query, "nested") };
}

/** The environment of the path's numeric id. */
const environmentOfPath: EnvironmentLocator = (request) => [pathId(request)];

/** The environment of the tab's scope header, X-Environment-Id. */
export const scopeEnvironment: EnvironmentLocator = (request: FastifyRequest) => {
  const value = request.headers["x-environment-id"];
  const uuid = typeof value === "string" ? value.trim() : "";
  if (!isUuid(uuid)) throw badRequest("Cabeçalho X-Environment-Id ausente ou inválido.");
  const env = environmentByUuid(request.server.services.db, uuid);
  if (!env || env.deleted_at) throw notFound("Ambiente não encontrado.");
  return [env.id];
};

const view = (from: EnvironmentLocator) => ({ environment: "view" as const, from });

export const boardReadRoutes: FastifyPluginAsync = async (app) => {
  const { db } = app.services;

  /** One page of a column in the paginator form, each entry the link with its card, from the page's answers. */
  const paginated = (rows: CardPivotRow[], total: number, cards: Map<number, CardAnswer>, page: number, size: number) => {
    const data = rows.flatMap((p) => {
      const card = cards.get(p.card_id);
      return card ? [pivotEntry(p, card)] : [];
    });
    return { data, per_page: size, total, current_page: page, last_page: Math.max(1, Math.ceil(total / size)) };
  };

  const cardPage = (reader: InputReader, pipelineId: number, boardView: BoardView, page: number, size: number) => {
    const { rows, total } = columnCardPage(db, pipelineId, boardView, page, size);
    const cards = cardAnswers(
      db,
      rows.map((p) => p.card_id),
      reader,
    );
    return paginated(rows, total, cards, page, size);
  };

  // Every column of the environment (hidden ones too: the page decides) with its first page of cards.
  app.get<{ Params: { id: string }; Querystring: z.infer<typeof BoardQuery> }>(
    "/environment/:id/board",
    { config: { access: view(environmentOfPath), query: BoardQuery } },
    async (request) => {
      const { environment } = environmentOfRequest(request);
      const q = request.query;
      const boardView = viewOf(q, q.sort_by);
      const size = q.per_page ?? PAGE_SIZE;
      const page = q.page ?? 1;
      const columns = pipelinesOf(db, environment.id).map((column) => ({ column, ...columnCardPage(db, column.id, boardView, page, size) }));
      // the cards of every column's page in one read of each kind
      const answers = cardAnswers(
        db,
        columns.flatMap(({ rows }) => rows.map((p) => p.card_id)),
        inputReaderOf(request),
      );
      const pipelines = columns.map(({ column, rows, total }) => {
        const cards = paginated(rows, total, answers, page, size);
        return { ...toWirePipeline(column), cards, cards_count: cards.total, total_cards: cards.total, current_page: cards.current_page, last_page: cards.last_page };
      });
      return { environment_id: environment.id, pipelines };
    },
  );

  app.get<{ Params: { id: string }; Querystring: z.infer<typeof ColumnQuery> }>(
    "/pipeline/cards/:id",
    { config: { access: view(columnEnvironment), query: ColumnQuery } },
    async (request) => {
      const column = pipelineById(db, pathId(request))!;
      const q = request.query;
      return { card_pivot: cardPage(inputReaderOf(request), column.id, viewOf(q, q.sortBy), q.nextPage ?? 1, q.per_page ?? PAGE_SIZE) };
    },
  );

  app.get<{ Params: { id: string } }>("/pipeline/get-all/:id", { config: { access: view(environmentOfPath) } }, async (request) => ({
    pipelines: pipelinesOf(db, environmentOfRequest(request).environment.id).map(toWirePipeline),
  }));

  // The first column by sort, where a card created without one goes.
  app.get<{ Params: { id: string } }>("/pipeline/first/:id", { config: { access: view(environmentOfPath) } }, async (request) => {
    const first = pipelinesOf(db, environmentOfRequest(request).environment.id)[0];
    if (!first) throw notFound("O ambiente não tem colunas.");
    return { column: toWirePipeline(first) };
  });

  // The caller's own choice of card fields shown on the board and the list of the tab's environment.
  app.get("/environment/preferences/column-visibility", { config: { access: view(scopeEnvironment) } }, async (request) => ({
    data: columnVisibilityOf(db, environmentOfRequest(request).environment.id, authOf(request).user.id),
  }));

  app.patch<{ Body: z.infer<typeof VisibilityBody> }>(
    "/environment/preferences/column-visibility",
    { config: { access: view(scopeEnvironment), body: VisibilityBody } },
    async (request) => {
      const { environment } = environmentOfRequest(request);
      saveColumnVisibility(db, environment.id, authOf(request).user.id, request.body.column_visibility, formatDate(app.services.clock.now()));
      return { data: request.body.column_visibility };
    },
  );
};
