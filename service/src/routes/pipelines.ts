import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { environmentOfRequest, membershipOfRequest, pathId, type EnvironmentLocator } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { conflict, HttpError, notFound } from "../errors.js";
import { ENVIRONMENT_ROLE_RANK } from "../models/roles.js";
import { anyPipelineById, pipelineById, pipelineByUuid, pipelinesOf, toWirePipeline, updatePipeline, type PipelineRow } from "../models/boards.js";
import {
  insertPagePipeline,
  leadCardsInColumn,
  movePipeline,
  nextPipelineSort,
  setPipelineColumnOrder,
  setPipelineHide,
  trashPipeline,
  untrashPipeline,
} from "../models/pipelines.js";
import { socketIdOf } from "../services.js";
import { wire } from "../wire.js";
import { columnEnvironment } from "./card-access.js";
import { announceEnvironment } from "./environment-events.js";
import { TEXT_LIMITS } from "../limits.js";

/** A colour, or nothing: the page sends an empty text or null when the column shows an emoji. */
const optionalColor = z
  .union([wire.color(), z.literal(""), z.null()])
  .optional()
  .transform((value) => (value === "" ? null : value));
/** An emoji (a few code points, with modifiers), or nothing. */
const optionalPhoto = wire
  .text(32)
  .nullable()
  .optional()
  .transform((value) => (value === "" ? null : value));
const columnName = wire.text(TEXT_LIMITS.column_name).min(1, "O nome da coluna não pode ficar vazio.");
const hideFlag = z.union([z.literal(0), z.literal(1), z.boolean()]).transform((v) => (v === true || v === 1 ? 1 : 0) as 0 | 1);
/** The company and environment a page names along with a column; checked against the column's own. */
const Owner = { enterprise_id: wire.id().or(z.literal("")).optional(), environment_id: wire.id().optional() };

const NewColumn = z.object({
  uuid: wire.uuid(),
  name: columnName,
  enterprise_id: Owner.enterprise_id,
  environment_id: wire.id(),
  color: optionalColor,
  photo: optionalPhoto,
  hide: hideFlag.optional(),
});

const ColumnPatch = z.object({
  name: columnName.optional(),
  color: optionalColor,
  photo: optionalPhoto,
  sort: wire.int().min(0).max(1_000_000).optional(),
  ...Owner,
});

const ColumnOrder = z.object({ sort: wire.int().min(0).max(1_000_000), ...Owner });
const ColumnHide = z.object({ hide: hideFlag });
const ColumnFieldOrder = z.object({ column_order: z.unknown().refine((v) => v !== undefined, "Informe column_order.") });

/** The environment named by `environment_id` in the body. */
const bodyEnvironment: EnvironmentLocator = (request) => [(request.body as { environment_id: number }).environment_id];

/** The column of the path, in the trash or not. */
const anyColumnEnvironment: EnvironmentLocator = (request) => {
  const column = anyPipelineById(request.server.services.db, pathId(request));
  if (!column) throw notFound("Coluna não encontrada.");
  return [column.environment_id];
};

/**
 * The company and environment a body names must be the column's own: a page
 * holding ids of another board gets the column as not found there.
 */
function checkOwner(request: FastifyRequest, environmentId: number, body: { enterprise_id?: number | ""; environment_id?: number }) {
  const { enterprise } = membershipOfRequest(request);
  if (body.environment_id !== undefined && body.environment_id !== environmentId) throw notFound("Coluna não encontrada neste ambiente.");
  if (body.enterprise_id !== undefined && body.enterprise_id !== "" && body.enterprise_id !== enterprise.id) {
    throw notFound("Coluna não encontrada nesta empresa.");
  }
}

const COLUMN_HAS_LEADS = "Esta pipeline possui leads vinculados. Mova ou desvincule esses leads antes de excluir.";

const edit = (from: EnvironmentLocator) => ({ environment: "edit" as const, from });

export const pipelineRoutes: FastifyPluginAsync = async (app) => {
  const { db, channels } = app.services;
  const stampNow = () => formatDate(app.services.clock.now());

  /** Logs the column's change and tells the environment's board, skipping the caller's socket. */
  const announce = (request: FastifyRequest, column: PipelineRow, op: "create" | "update" | "delete", event: string) => {
    const pipeline = toWirePipeline(column);
    const seq = app.services.recordChange("pipelines", column.id, op, pipeline, {
      enterpriseId: column.enterprise_id,
      environmentId: column.environment_id,
    });
    return { pipeline, seq, push: () => app.services.trigger(channels.environment(column.enterprise_id, column.environment_id), event, { pipeline }, socketIdOf(request)) };
  };

  // A column made on the page under its own uuid. A uuid already known answers 409 with
  // that column, so a retry whose first attempt got through can adopt it.
  app.post<{ Body: z.infer<typeof NewColumn> }>("/pipeline", { config: { access: edit(bodyEnvironment), body: NewColumn } }, async (request, reply) => {
    const { environment } = environmentOfRequest(request);
    const body = request.body;
    checkOwner(request, environment.id, body);
    const known = pipelineByUuid(db, body.uuid);
    if (known) {
      // Another board's column is not shown: the uuid is only reported as taken.
      const own = known.environment_id === environment.id;
      throw conflict("Já existe uma coluna com este identificador.", { data: { pipeline: own ? toWirePipeline(known) : null } });
    }
    const stamp = stampNow();
    const result = db.transaction(() => {
      const id = insertPagePipeline(db, {
        uuid: body.uuid,
        environmentId: environment.id,
        name: body.name,
        color: body.photo ? null : (body.color ?? null),
        photo: body.photo ?? null,
        hide: body.hide ?? 0,
        sort: nextPipelineSort(db, environment.id),
        stamp,
      });
      return announce(request, pipelineById(db, id)!, "create", "pipeline.created");
    })();
    result.push();
    return reply.code(201).send({ pipeline: result.pipeline, seq: result.seq });
  });

  // A column's name, colour or emoji (a colour and an emoji exclude each other) and sort.
  app.put<{ Params: { id: string }; Body: z.infer<typeof ColumnPatch> }>(
    "/pipeline/:id",
    { config: { access: edit(columnEnvironment), body: ColumnPatch } },
    async (request) => {
      const column = pipelineById(db, pathId(request))!;
      checkOwner(request, column.environment_id, request.body);
      const body = request.body;
      // The page sends the column's sort (maybe stale) with every edit; moving it is reordering, which needs full access.
      const reorders = ENVIRONMENT_ROLE_RANK[environmentOfRequest(request).role] >= ENVIRONMENT_ROLE_RANK.complete_access;
      const photo = body.photo === undefined ? column.photo : body.photo;
      const color = body.color === undefined ? column.color : body.color;
      const next: PipelineRow = {
        ...column,
        name: body.name ?? column.name,
        // a new emoji clears the colour and a new colour the emoji
        color: body.photo ? null : color,
        photo: body.color ? null : photo,
        sort: reorders ? (body.sort ?? column.sort) : column.sort,
        updated_at: stampNow(),
      };
      const result = db.transaction(() => {
        updatePipeline(db, next);
        return announce(request, next, "update", "pipeline.updated");
      })();
      result.push();
      return { pipeline: result.pipeline, seq: result.seq };
    },
  );

  // Into the trash with its cards' links; a column already gone is 404. A column holding
  // WhatsApp leads stays: their conversations would lose their card.
  app.delete<{ Params: { id: string } }>("/pipeline/:id", { config: { access: edit(columnEnvironment) } }, async (request) => {
    const column = pipelineById(db, pathId(request))!;
    if (leadCardsInColumn(db, column.id) > 0) throw new HttpError(422, COLUMN_HAS_LEADS);
    const stamp = stampNow();
    const result = db.transaction(() => {
      trashPipeline(db, column.id, stamp);
      return announce(request, { ...column, deleted_at: stamp, updated_at: stamp }, "delete", "pipeline.deleted");
    })();
    // The trash lists of the whole company change.
    announceEnvironment(app, environmentOfRequest(request).environment, "pipeline.deleted", { environment_id: column.environment_id, pipeline_id: column.id }, socketIdOf(request));
    return { pipeline: result.pipeline, seq: result.seq };
  });

  app.put<{ Params: { id: string } }>("/pipeline/:id/restore", { config: { access: edit(anyColumnEnvironment) } }, async (request) => {
    const column = anyPipelineById(db, pathId(request))!;
    if (!column.deleted_at) throw notFound("A coluna não está na lixeira.");
    const stamp = stampNow();
    const result = db.transaction(() => {
      const sort = nextPipelineSort(db, column.environment_id);
      untrashPipeline(db, column.id, sort, stamp);
      return announce(request, { ...column, deleted_at: null, sort, updated_at: stamp }, "update", "pipeline.updated");
    })();
    announceEnvironment(app, environmentOfRequest(request).environment, "pipeline.restored", { pipeline: result.pipeline }, socketIdOf(request));
    return { pipeline: result.pipeline, seq: result.seq };
  });

  // The column's new place among all the environment's columns, hidden ones included.
  app.post<{ Params: { id: string }; Body: z.infer<typeof ColumnOrder> }>(
    "/pipeline/order/:id",
    { config: { access: { environment: "complete_access", from: columnEnvironment }, body: ColumnOrder } },
    async (request) => {
      const column = pipelineById(db, pathId(request))!;
      checkOwner(request, column.environment_id, request.body);
      const stamp = stampNow();
      const moved = db.transaction(() =>
        movePipeline(db, column.environment_id, column.id, request.body.sort, stamp).map((id) => announce(request, pipelineById(db, id)!, "update", "pipeline.updated")),
      )();
      // every column whose place changed is told to the board, as an edit of it
      for (const change of moved) change.push();
      const seq = moved.at(-1)?.seq ?? 0;
      const pipelines = pipelinesOf(db, column.environment_id).map((p) => ({ id: p.id, sort: p.sort }));
      return { pipelines, seq };
    },
  );

  // Hidden for every member of the environment (1) or shown again (0).
  app.put<{ Params: { id: string }; Body: z.infer<typeof ColumnHide> }>(
    "/pipeline/hide/:id",
    { config: { access: edit(columnEnvironment), body: ColumnHide } },
    async (request) => {
      const column = pipelineById(db, pathId(request))!;
      const stamp = stampNow();
      const result = db.transaction(() => {
        setPipelineHide(db, column.id, request.body.hide, stamp);
        return announce(request, { ...column, hide: request.body.hide, updated_at: stamp }, "update", "pipeline.updated");
      })();
      result.push();
      return { pipeline: result.pipeline, seq: result.seq };
    },
  );

  // The list view's arrangement of the column's fields.
  app.put<{ Params: { id: string }; Body: z.infer<typeof ColumnFieldOrder> }>(
    "/pipeline/:id/column-order",
    { config: { access: edit(columnEnvironment), body: ColumnFieldOrder } },
    async (request) => {
      const column = pipelineById(db, pathId(request))!;
      const stamp = stampNow();
      const value = request.body.column_order ?? null;
      const result = db.transaction(() => {
        setPipelineColumnOrder(db, column.id, value, stamp);
        return announce(request, { ...column, column_order: value === null ? null : JSON.stringify(value), updated_at: stamp }, "update", "pipeline.updated");
      })();
      result.push();
      return { pipeline: result.pipeline, seq: result.seq };
    },
  );
};
