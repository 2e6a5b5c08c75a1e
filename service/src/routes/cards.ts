import { announceCardWpStatus, tieContactByPhone } from "./whatsapp-card-status.js";
import { renameContactsOfCard } from "../models/whatsapp.js";
import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { authOf, cardOfRequest, checkCard, environmentOfRequest, membershipOfRequest } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { notFound } from "../errors.js";
import { pipelineById } from "../models/boards.js";
import {
  cardById,
  chainUpContains,
  pivotById,
  pivotIdsByCreation,
  pivotOfCardInColumn,
  pivotsOfColumn,
  placePivot,
  toWirePivot,
  touchCard,
  updateCard,
  type CardRow,
} from "../models/cards.js";
import { fieldErrors, wire } from "../wire.js";
import { cardAnswer } from "../models/card-answers.js";
import { pivotEntry } from "../models/card-writes.js";
import { announceCard, logCard } from "./card-support.js";
import { pathCard, pivotEnvironment } from "./card-access.js";
import { announceModelOfCard } from "./card-model-events.js";
import { changedFieldEntries, recordChildHistory, recordHistory, type ChildChange } from "./history.js";
import { TEXT_LIMITS } from "../limits.js";

/** An empty text clears a field. */
const clearable = <T extends z.ZodType>(schema: T) =>
  z.preprocess((v) => (v === "" ? null : v), schema.nullable()).optional();

const CardOrder = z.object({
  card_pivots_id: wire.id(),
  pipeline_id: wire.id(),
  to_position: wire.int().min(0).max(1_000_000),
  // the view the board shows: where the moved card lands in it is answered back
  sort_by: z.enum(["sort", "created_at"]).nullish(),
  order: z.enum(["asc", "desc"]).nullish(),
  search: z.string().max(255).nullish(),
  filters: z.unknown().optional(),
});

const CardPatch = z.object({
  title: wire.text(TEXT_LIMITS.card_title).min(1, "O título não pode ficar vazio.").optional(),
  description: wire.raw(TEXT_LIMITS.card_description).optional(),
  email: wire.text(TEXT_LIMITS.card_email).optional(),
  phone: wire.text(32).optional(),
  priority: clearable(wire.text(20)),
  date_conclusion: clearable(wire.dateTime()),
  due_date: clearable(wire.dateTime()),
  // The page may send a link id as a negative number (or as text); the card is its absolute value.
  parent_card_id: z
    .union([z.number().int(), z.string().regex(/^-?\d+$/, "Identificador inválido.").transform(Number)])
    .refine((n) => n !== 0, "Identificador inválido.")
    .nullable()
    .optional(),
  date: clearable(wire.day()),
  sort: wire.int().min(0).max(1_000_000).optional(),
  // the creator and the column are not changed here (moves go through /card/order)
  user_id: z.unknown().optional(),
  pipeline_id: z.unknown().optional(),
  mentions: z.array(wire.id()).max(100).optional(),
  cascade_subtasks: z.boolean().optional(),
});

/** The fields of the card record whose changes go into its history, and how they read there. */
const CARD_HISTORY_FIELDS: { field: keyof CardRow & string; type: string; label?: string }[] = [
  { field: "title", type: "alter" },
  { field: "due_date", type: "alter" },
  { field: "priority", type: "field_changed", label: "Prioridade" },
];

export const cardRoutes: FastifyPluginAsync = async (app) => {
  const { db } = app.services;

  // Moves a card-column link to a position of a column of the same environment.
  app.put<{ Body: z.infer<typeof CardOrder> }>(
    "/card/order",
    { config: { access: { environment: "edit", from: pivotEnvironment }, body: CardOrder } },
    async (request) => {
      const { card_pivots_id: pivotId, pipeline_id: pipelineId, to_position: position } = request.body;
      const { environment: env } = environmentOfRequest(request);
      const { enterprise } = membershipOfRequest(request);
      const pivot = pivotById(db, pivotId);
      const target = pipelineById(db, pipelineId);
      if (!pivot || !target || target.environment_id !== env.id) throw notFound("Coluna não encontrada.");
      const card = cardById(db, pivot.card_id);
      if (!card || card.deleted_at) throw notFound("Card não encontrado.");
      // a card stands at most once in a column: its other link there would collide
      if (pivot.pipeline_id !== pipelineId && pivotOfCardInColumn(db, pivot.card_id, pipelineId)) {
        throw fieldErrors({ pipeline_id: "O card já está nessa coluna." });
      }
      const now = formatDate(app.services.clock.now());
      const scope = { enterpriseId: enterprise.id, environmentId: env.id };

      const result = db.transaction(() => {
        const others = pivotsOfColumn(db, pipelineId, pivotId);
        const at = Math.min(position, others.length);
        const ordered = [...others.slice(0, at), { ...pivot, pipeline_id: pipelineId }, ...others.slice(at)];
        let seq = 0;
        ordered.forEach((p, sort) => {
          if (p.id !== pivotId && p.sort_card === sort) return;
          placePivot(db, p.id, pipelineId, sort);
          seq = app.services.recordChange("card_pivots", p.id, "update", { ...toWirePivot(p), sort_card: sort }, scope);
        });
        touchCard(db, pivot.card_id, now);
        seq = app.services.recordChange("cards", pivot.card_id, "update", { id: pivot.card_id }, scope);
        // a board sorted by creation shows the card by its creation time, not where it was dropped
        const sorted = request.body.sort_by === "created_at" || request.body.order === "desc";
        const view = sorted ? pivotIdsByCreation(db, pipelineId, request.body.order ?? "asc") : null;
        return { seq, at: view ? Math.max(0, view.indexOf(pivotId)) : at, total: ordered.length };
      })();
      const answerCard = cardAnswer(db, pivot.card_id);
      const movedPivot = pivotById(db, pivotId)!;
      const moved = {
        // the placement that moved: a card linked twice into the board is announced by this link, not its first
        ...(answerCard ? { card: pivotEntry(movedPivot, answerCard) } : {}),
        from: { pipeline_id: pivot.pipeline_id },
        to: { pipeline_id: pipelineId, position: result.at },
        old_pipeline_id: pivot.pipeline_id,
        new_pipeline_id: pipelineId,
        card_pivot: toWirePivot(movedPivot),
        pipeline_id: pipelineId,
      };
      announceCard(app, request, "card.moved", enterprise.id, pivot.card_id, moved, [env.id]);
      if (pivot.pipeline_id !== pipelineId) recordHistory(app, request, card, [{ type: "move", field: "pipeline_id", old_value: pipelineById(db, pivot.pipeline_id)?.name ?? null, new_value: target.name }]);
      return { card: answerCard, to: { view_position: result.at, view_total: result.total }, seq: result.seq };
    },
  );

  // The whole editable record of a card.
  app.put<{ Params: { id: string }; Body: z.infer<typeof CardPatch> }>(
    "/card/:id",
    { config: { access: { card: "edit", from: pathCard }, body: CardPatch } },
    async (request) => {
      const { card } = cardOfRequest(request);
      const { id } = card;
      const { enterprise } = membershipOfRequest(request);
      const body = request.body;
      let parent = card.parent_card_id;
      if (body.parent_card_id !== undefined) {
        parent = body.parent_card_id === null ? null : Math.abs(body.parent_card_id);
        const parentCard = parent === null ? undefined : cardById(db, parent);
        if (parent !== null && (!parentCard || parentCard.enterprise_id !== card.enterprise_id)) {
          throw notFound("Card pai não encontrado.");
        }
        // a card goes only under a task the caller may change: never into someone else's private task
        if (parentCard && parent !== card.parent_card_id) checkCard(request, parentCard, "edit");
        if (parent !== null && chainUpContains(db, parent, card.id)) {
          throw fieldErrors({ parent_card_id: "Um card não pode ficar dentro dele mesmo." });
        }
      }
      const next: CardRow = {
        ...card,
        title: body.title ?? card.title,
        description: body.description ?? card.description,
        email: body.email ?? card.email,
        phone: body.phone ?? card.phone,
        priority: body.priority === undefined ? card.priority : body.priority,
        date_conclusion: body.date_conclusion === undefined ? card.date_conclusion : body.date_conclusion,
        due_date: body.due_date === undefined ? card.due_date : body.due_date,
        date: body.date === undefined ? card.date : body.date,
        sort: body.sort ?? card.sort,
        parent_card_id: parent,
        updated_at: formatDate(app.services.clock.now()),
      };
      const fields = Object.keys(body).filter((k) => k in card);
      const seq = db.transaction(() => {
        updateCard(db, next);
        if (next.title !== card.title) renameContactsOfCard(db, id, next.title);
        return logCard(app, next, "update", authOf(request).user.id, fields);
      })();
      announceCard(app, request, "card.updated", enterprise.id, id);
      recordHistory(app, request, card, changedFieldEntries(card, next, CARD_HISTORY_FIELDS));
      const childChanges: ChildChange[] = [
        ...(next.title !== card.title ? [{ kind: "rename" as const, from: card.title }] : []),
        ...(Boolean(next.date_conclusion) !== Boolean(card.date_conclusion) ? [{ kind: next.date_conclusion ? ("complete" as const) : ("reopen" as const) }] : []),
      ];
      if (next.parent_card_id === card.parent_card_id) for (const change of childChanges) recordChildHistory(app, request, next, change);
      if (next.title !== card.title) announceModelOfCard(app, request, id);
      // A saved phone tells the card's WhatsApp tab where the card stands.
      if (body.phone !== undefined) {
        tieContactByPhone(app, next);
        announceCardWpStatus(app, next);
      }
      return { card: cardAnswer(db, id), seq };
    },
  );
};
