import type { FastifyInstance, FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, cardRightsFor, checkCard, environmentRoleFor, membershipOfRequest, pathId, reaches } from "../auth/access.js";
import { fieldErrors, wire } from "../wire.js";
import { forbidden, notFound } from "../errors.js";
import { environmentById, pipelineById } from "../models/boards.js";
import {
  bulkActionById,
  cardsOfColumn,
  finishBulkAction,
  insertBulkAction,
  setBulkRunning,
  toWireBulkAction,
  type Skipped,
} from "../models/bulk-actions.js";
import {
  environmentsOfCardTree,
  insertPivot,
  nextSortInColumn,
  openDescendants,
  removeResponsables,
  setResponsables,
} from "../models/card-writes.js";
import { companyMembers } from "../models/card-people.js";
import { labelById, placeLabel, unplaceLabel } from "../models/labels.js";
import { seesEnvironment } from "./labels.js";
import { cardById, chainUpContains, updateCard, type CardRow } from "../models/cards.js";
import { InboxFilters, inboxFilterFields, selectInbox } from "./inbox-selection.js";
import { announceCard, logCard, logPivot, nowStamp, removeCard, unlinkCard, type CardEvent } from "./card-support.js";

const Filters = z.object({
  search: wire.text(255).optional(),
  responsible: z.array(wire.id()).max(100).optional(),
  priority: z.array(wire.text(20)).max(10).optional(),
  tags: z.array(wire.id()).max(100).optional(),
  duedate_from: wire.date().optional(),
  duedate_to: wire.date().optional(),
  created_from: wire.date().optional(),
  created_to: wire.date().optional(),
  conclusion_from: wire.date().optional(),
  conclusion_to: wire.date().optional(),
});

/**
 * The chosen cards, everything a column view shows, or every task of the
 * caller's inbox under its filters (`user_id` with the list's `filters`). The
 * column is `pipeline_id`, or `source_pipeline_id` in the moves, whose
 * `pipeline_id` is the destination.
 */
const Scope = z.object({
  card_ids: z.array(wire.id()).min(1, "Escolha ao menos um card.").max(5_000).optional(),
  pipeline_id: wire.id().nullable().optional(),
  source_pipeline_id: wire.id().optional(),
  user_id: wire.id().optional(),
  enterprise_id: z.unknown().optional(),
  completed: inboxFilterFields.completed,
  filter_by: inboxFilterFields.filter_by,
  filters: z.union([Filters.strict(), InboxFilters.strict()]).optional(),
});

function columnFilters(filters: unknown): z.infer<typeof Filters> {
  const parsed = Filters.safeParse(filters ?? {});
  if (!parsed.success) throw fieldErrors({ filters: "Filtros inválidos." });
  return parsed.data;
}

/** The inbox's tasks a select-all reaches: the caller's own, read exactly as the list reads them. */
function inboxScopeIds(request: FastifyRequest, body: z.infer<typeof Scope>): number[] {
  const { enterprise } = membershipOfRequest(request);
  if (body.user_id !== authOf(request).user.id || (body.enterprise_id !== undefined && Number(body.enterprise_id) !== enterprise.id)) {
    throw notFound("Caixa de entrada não encontrada.");
  }
  const filters = InboxFilters.safeParse(body.filters ?? {});
  if (!filters.success) throw fieldErrors({ filters: "Filtros inválidos." });
  return selectInbox(request, { ...filters.data, completed: body.completed ?? "all", filter_by: body.filter_by ?? "all" }).rows.map(({ card }) => card.id);
}

const Mode = z.enum(["merge", "remove"]);

/** What each job does to one card, after the card was found editable. Answers what its boards are told. */
type Apply = (job: Job, card: CardRow) => CardEvent;

interface Job {
  app: FastifyInstance;
  request: FastifyRequest;
  userId: number;
  stamp: string;
}

const save = (job: Job, next: CardRow, field: string): CardEvent => {
  updateCard(job.app.services.db, { ...next, updated_at: job.stamp });
  logCard(job.app, next, "update", job.userId, [field]);
  return "card.updated";
};

interface BulkAction<S extends z.ZodObject> {
  method: "POST" | "PUT";
  path: string;
  action: string;
  body: S;
  /** Checks of the whole request before a job starts (the destination of a move, the people). */
  prepare?: (request: FastifyRequest, body: z.infer<S>) => void;
  apply: (body: z.infer<S>) => Apply;
  parentOf?: (body: z.infer<S>) => number | null;
  /** The body's `pipeline_id` is where the cards go, never the column whose cards are meant. */
  pipelineIsDestination?: true;
}

const define = <S extends z.ZodObject>(a: BulkAction<S>) => a as unknown as BulkAction<z.ZodObject>;

/** A destination environment where the caller edits, and a column of it. */
function checkDestination(request: FastifyRequest, environmentId: number, pipelineId: number | null | undefined) {
  const { db } = request.server.services;
  const env = environmentById(db, environmentId);
  const role = env && env.enterprise_id === membershipOfRequest(request).enterprise.id ? environmentRoleFor(db, env, authOf(request).user.id) : null;
  if (!role) throw notFound("Ambiente não encontrado.");
  if (!reaches(role, "edit")) throw forbidden("Você não tem permissão para esta ação neste ambiente.");
  const column = pipelineId ? pipelineById(db, pipelineId) : undefined;
  if (pipelineId && (!column || column.environment_id !== environmentId)) throw notFound("Coluna não encontrada.");
}

const ACTIONS = [
  define({
    method: "POST",
    path: "/card/bulk-delete",
    action: "delete",
    body: Scope.extend({ destroy: z.boolean().default(false) }),
    apply: (body) => (job, card) => {
      removeCard(job.app, card, body.destroy, job.userId, job.stamp);
      return "card.deleted";
    },
  }),
  define({
    method: "PUT",
    path: "/card/bulk-move-environment",
    action: "moveEnvironment",
    pipelineIsDestination: true,
    body: Scope.extend({
      destination_environment_id: wire.id(),
      pipeline_id: wire.id(),
      options: z.object({ copy_data: z.boolean().optional(), copy_files: z.boolean().optional() }).optional(),
    }),
    prepare: (request, body) => checkDestination(request, body.destination_environment_id, body.pipeline_id),
    apply: (body) => (job, card) => {
      const { db } = job.app.services;
      unlinkCard(job.app, card);
      const pivotId = insertPivot(db, {
        cardId: card.id,
        pipelineId: body.pipeline_id,
        environmentId: body.destination_environment_id,
        sort: nextSortInColumn(db, body.pipeline_id),
        home: true,
      });
      logPivot(job.app, { id: pivotId, environment_id: body.destination_environment_id }, card.enterprise_id, "create");
      return save(job, { ...card, parent_card_id: null }, "environment");
    },
  }),
  define({
    method: "PUT",
    path: "/card/bulk-move-subtask",
    action: "moveSubtask",
    pipelineIsDestination: true,
    body: Scope.extend({ parent_card_id: wire.id(), pipeline_id: wire.id().nullable().optional() }),
    prepare: (request, body) => {
      const { db } = request.server.services;
      const parent = cardById(db, body.parent_card_id);
      if (!parent || parent.deleted_at || parent.enterprise_id !== membershipOfRequest(request).enterprise.id) throw notFound("Card pai não encontrado.");
      // a private task takes cards in from who may change it, as a board's task from its editors
      checkCard(request, parent, "edit");
    },
    parentOf: (body) => body.parent_card_id,
    apply: (body) => (job, card) => {
      const { db } = job.app.services;
      if (chainUpContains(db, body.parent_card_id, card.id)) throw new SkipCard("cycle");
      unlinkCard(job.app, card);
      save(job, { ...card, parent_card_id: body.parent_card_id }, "parent_card_id");
      return "card.deleted";
    },
  }),
  define({
    method: "PUT",
    path: "/card/bulk-priority",
    action: "setPriority",
    body: Scope.extend({ priority: wire.text(20).nullable() }),
    apply: (body) => (job, card) => save(job, { ...card, priority: body.priority || null }, "priority"),
  }),
  define({
    method: "PUT",
    path: "/card/bulk-due-date",
    action: "setDueDate",
    body: Scope.extend({ due_date: wire.dateTime().nullable() }),
    apply: (body) => (job, card) => save(job, { ...card, due_date: body.due_date, date: body.due_date?.slice(0, 10) ?? null }, "due_date"),
  }),
  define({
    method: "POST",
    path: "/card/bulk-responsables",
    action: "mergeResponsables",
    body: Scope.extend({ user_ids: z.array(wire.id()).min(1).max(100), enterprise_id: z.unknown().optional(), mode: Mode.default("merge") }),
    prepare: (request, body) => {
      const members = new Set(companyMembers(request.server.services.db, membershipOfRequest(request).enterprise.id));
      if (body.user_ids.some((id) => !members.has(id))) throw fieldErrors({ user_ids: "Pessoa fora da empresa." });
    },
    apply: (body) => (job, card) => {
      const { db } = job.app.services;
      if (body.mode === "merge") setResponsables(db, card.id, body.user_ids);
      else removeResponsables(db, card.id, body.user_ids);
      logCard(job.app, card, "update", job.userId, ["responsable"]);
      return "card.updated";
    },
  }),
  define({
    method: "POST",
    path: "/card/bulk-labels",
    action: "mergeLabels",
    body: Scope.extend({ label_card_ids: z.array(wire.id()).min(1).max(100), mode: Mode.default("merge") }),
    prepare: (request, body) => {
      const { db } = request.server.services;
      // only labels of environments the caller sees
      const foreign = body.label_card_ids.some((id) => {
        const label = labelById(db, id);
        return !label || !seesEnvironment(request, label.environment_id);
      });
      if (foreign) throw fieldErrors({ label_card_ids: "Etiqueta de outra empresa." });
    },
    apply: (body) => (job, card) => {
      const { db } = job.app.services;
      // each card takes only the labels of the environments it is on
      const environments = new Set(environmentsOfCardTree(db, card.id));
      const labels = body.label_card_ids.filter((id) => environments.has(labelById(db, id)?.environment_id ?? 0));
      if (labels.length === 0) throw new SkipCard("label_not_in_environment");
      for (const id of labels) {
        if (body.mode === "merge") placeLabel(db, card.id, id, job.stamp);
        else unplaceLabel(db, card.id, id);
      }
      logCard(job.app, card, "update", job.userId, ["label_cards_active"]);
      return "card.updated";
    },
  }),
  define({
    method: "PUT",
    path: "/card/bulk-finish",
    action: "setStatus",
    body: Scope.extend({ date_conclusion: wire.dateTime().nullable().optional(), progress: wire.dateTime().nullable().optional() }),
    apply: (body) => (job, card) => {
      const conclusion = body.date_conclusion ?? null;
      if (conclusion && openDescendants(job.app.services.db, card.id, 0).length + openDescendants(job.app.services.db, card.id, 1).length > 0) {
        throw new SkipCard("pending_items");
      }
      return save(job, { ...card, date_conclusion: conclusion, progress: conclusion ? null : (body.progress ?? null), status_changed_at: job.stamp }, "status");
    },
  }),
];

/** Leaves one card of a job alone, with the reason listed in `skipped`. */
class SkipCard extends Error {
  constructor(readonly reason: string) {
    super(reason);
  }
}

/**
 * Runs a job one card at a time (each in its own transaction), then tells the
 * user's pages how it ended. Only cards the caller may edit are changed, by
 * the same rule as a single edit; the others are listed as skipped.
 */
function runJob(job: Job, jobId: number, cardIds: number[], apply: Apply, refused: ReadonlySet<number>): void {
  const { db, channels } = job.app.services;
  setBulkRunning(db, jobId, job.stamp);
  let succeeded = 0;
  const skipped: Skipped[] = [];
  let status: "completed" | "failed" = "completed";
  let errorMessage: string | null = null;
  try {
    for (const cardId of cardIds) {
      const card = cardById(db, cardId);
      const rights = card && !card.deleted_at ? cardRightsFor(db, card, job.userId) : null;
      if (!card || card.deleted_at || rights === null || card.enterprise_id !== membershipOfRequest(job.request).enterprise.id) {
        skipped.push({ card_id: cardId, reason: "not_found" });
        continue;
      }
      if (!rights.edit || refused.has(cardId)) {
        skipped.push({ card_id: cardId, reason: "no_permission" });
        continue;
      }
      const environments = environmentsOfCardTree(db, card.id);
      try {
        const event = db.transaction(() => apply(job, card))();
        succeeded += 1;
        announceCard(job.app, job.request, event, card.enterprise_id, card.id, {}, event === "card.deleted" ? environments : undefined);
      } catch (error) {
        if (!(error instanceof SkipCard)) throw error;
        skipped.push({ card_id: cardId, reason: error.reason });
      }
    }
  } catch (error) {
    // Method, path and text only: never the error object itself.
    const { method, url } = job.request;
    job.request.log.error({ method, path: url.split("?")[0], status: 500, message: error instanceof Error ? error.message : String(error) }, "bulk action failed");
    status = "failed";
    errorMessage = "A ação em massa falhou.";
  }
  finishBulkAction(db, jobId, { status, succeeded, skipped, errorMessage, stamp: nowStamp(job.app) });
  const row = bulkActionById(db, jobId)!;
  // Also to the page that started it: it waits for this event.
  job.app.services.trigger(channels.user(job.userId), "card.bulk_action.completed", {
    bulk_action_id: jobId,
    status,
    action: row.action,
    succeeded_count: succeeded,
    skipped_count: skipped.length,
    skipped,
    error_message: errorMessage,
    parent_card_id: row.parent_card_id,
  });
}

export interface CardBulkOptions {
  /** Test mode: cards every job skips as if the caller could not edit them. */
  refused?: ReadonlySet<number>;
}

const NONE: ReadonlySet<number> = new Set();

export const cardBulkRoutes: FastifyPluginAsync<CardBulkOptions> = async (app, options) => {
  const { db } = app.services;
  const refused = options.refused ?? NONE;

  for (const a of ACTIONS) {
    app.route<{ Body: z.infer<typeof Scope> & Record<string, unknown> }>({
      method: a.method,
      url: a.path,
      config: { access: { company: "member" }, body: a.body },
      handler: async (request, reply) => {
        const body = request.body;
        const { enterprise } = membershipOfRequest(request);
        const { user } = authOf(request);
        const source = a.pipelineIsDestination ? body.source_pipeline_id : (body.source_pipeline_id ?? body.pipeline_id ?? undefined);
        const inbox = !body.card_ids && body.user_id !== undefined;
        if (!body.card_ids && !source && !inbox) throw fieldErrors({ card_ids: "Escolha os cards ou uma coluna." });
        if (!body.card_ids && !inbox) {
          const column = pipelineById(db, source!);
          const env = column ? environmentById(db, column.environment_id) : undefined;
          if (!column || !env || env.enterprise_id !== enterprise.id || !environmentRoleFor(db, env, user.id)) throw notFound("Coluna não encontrada.");
        }
        a.prepare?.(request, body);
        const cardIds = [...new Set(body.card_ids ?? (inbox ? inboxScopeIds(request, body) : cardsOfColumn(db, source!, columnFilters(body.filters))))];
        const stamp = nowStamp(app);
        const { jobId, seq } = db.transaction(() => {
          const jobId = insertBulkAction(db, {
            userId: user.id,
            enterpriseId: enterprise.id,
            action: a.action,
            cardIds,
            params: body,
            parentCardId: a.parentOf?.(body) ?? null,
            stamp,
          });
          const seq = app.services.recordChange("bulk_actions", jobId, "create", { id: jobId, action: a.action }, { enterpriseId: enterprise.id });
          return { jobId, seq };
        })();
        const job: Job = { app, request, userId: user.id, stamp };
        // after the answer has gone out
        reply.raw.once("close", () => setImmediate(() => runJob(job, jobId, cardIds, a.apply(body), refused)));
        return reply.code(202).send({ data: { bulk_action_id: jobId, card_count: cardIds.length }, seq });
      },
    });
  }

  app.get<{ Params: { id: string } }>("/bulk-actions/:id", { config: { access: "user" } }, async (request) => {
    const row = bulkActionById(db, pathId(request));
    if (!row || row.user_id !== authOf(request).user.id) throw notFound("Ação em massa não encontrada.");
    return { data: toWireBulkAction(row) };
  });
};
