import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, cardOfRequest, cardRightsFor, checkCard, membershipOfRequest, type CardLocator } from "../auth/access.js";
import { conflict, notFound } from "../errors.js";
import { pipelineById, pipelinesOf } from "../models/boards.js";
import { cardAnswer } from "../models/card-answers.js";
import {
  cardByUuid,
  firstChildSort,
  insertCard,
  insertPivot,
  nextChildSort,
  nextSortInColumn,
  pivotEntry,
  setResponsables,
  shiftColumnDown,
} from "../models/card-writes.js";
import { cardById, pivotById } from "../models/cards.js";
import { wire } from "../wire.js";
import { announceCard, logCard, logPivot, nowStamp } from "./card-support.js";
import { pathCard } from "./card-access.js";
import { RefusedWithoutBody } from "./card-refusal.js";
import { companyMembers } from "../models/card-people.js";
import { recordChildHistory, recordHistory } from "./history.js";
import { TEXT_LIMITS } from "../limits.js";

export const NewCardBody = z.object({
  uuid: wire.uuid(),
  title: wire.text(TEXT_LIMITS.card_title).default(""),
  description: wire.raw(TEXT_LIMITS.card_description).nullable().optional(),
  user_id: z.unknown().optional(),
  pipeline_id: wire.id().nullable().optional(),
  environment_id: wire.id().nullable().optional(),
  parent_card_id: z.number().int().positive().nullable().optional(),
  checklist: z.union([z.literal(0), z.literal(1)]).default(0),
  top: z.boolean().default(false),
  annotation: wire.raw(TEXT_LIMITS.card_annotation).nullable().optional(),
  priority: wire.text(20).nullable().optional(),
  responsables: z.array(wire.id()).max(100).default([]),
  due_date: wire.dateTime().nullable().optional(),
  date: wire.day().nullable().optional(),
  date_conclusion: z.null().optional(),
});
type NewCardBody = z.infer<typeof NewCardBody>;

/**
 * Where a new card goes: its column, else the task it is created under (on
 * boards or private), else the environment named in the body. A uuid the
 * service already knows is answered here, before the placement is checked, so
 * a resent create learns of its card: 409 with the card to a caller who may
 * see it, a bare 403 to anyone else.
 */
const newCardPlace: CardLocator = (request) => {
  const { db } = request.server.services;
  const body = request.body as NewCardBody;
  const known = cardByUuid(db, body.uuid);
  if (known) {
    const { user } = authOf(request);
    const sameCompany = known.enterprise_id === membershipOfRequest(request).enterprise.id;
    if (!sameCompany || cardRightsFor(db, known, user.id) === null) throw new RefusedWithoutBody(403);
    const card = cardAnswer(db, known.id);
    throw conflict("Card já existe.", { data: { data: { card } }, card });
  }
  const parent = body.parent_card_id ? cardById(db, body.parent_card_id) : undefined;
  if (body.parent_card_id && (!parent || parent.deleted_at)) throw notFound("Card pai não encontrado.");
  if (body.pipeline_id) {
    const column = pipelineById(db, body.pipeline_id);
    if (!column) throw notFound("Coluna não encontrada.");
    // a card made under a task needs the right to change that task, whatever column it also names
    if (parent) checkCard(request, parent, "edit");
    return { environments: [column.environment_id] };
  }
  if (parent) return parent;
  if (body.environment_id) return { environments: [body.environment_id] };
  throw notFound("Coluna não encontrada.");
};

const NewSubtask = z.object({ title: wire.text(TEXT_LIMITS.card_title).default("") });

export const cardCreateRoutes: FastifyPluginAsync = async (app) => {
  const { db } = app.services;

  /** Writes a card (and its link when it has a column) and answers its entry, announced on its boards. */
  function create(request: FastifyRequest, body: NewCardBody) {
    const { user } = authOf(request);
    const { enterprise } = membershipOfRequest(request);
    // the board of a card that goes into a column; none for one made under a task
    const board = request.environmentAccess?.environment;
    const stamp = nowStamp(app);
    const parent = body.parent_card_id ? cardById(db, body.parent_card_id) : undefined;
    if (parent && parent.enterprise_id !== enterprise.id) throw notFound("Card pai não encontrado.");
    // A task without a column goes to the first column of its environment; subtasks live under their task.
    const columnId = board ? (body.pipeline_id ?? (parent ? null : (pipelinesOf(db, board.id)[0]?.id ?? null))) : null;
    if (!parent && columnId === null) throw notFound("Coluna não encontrada.");
    const people = new Set(companyMembers(db, enterprise.id));
    const responsables = body.responsables.filter((id) => people.has(id));

    const { cardId, pivotId, seq } = db.transaction(() => {
      const cardId = insertCard(db, {
        uuid: body.uuid.toLowerCase(),
        enterpriseId: enterprise.id,
        userId: user.id,
        title: body.title,
        description: body.description ?? "",
        annotation: body.annotation ?? null,
        priority: body.priority || null,
        dueDate: body.due_date ?? null,
        date: body.date ?? body.due_date?.slice(0, 10) ?? null,
        parentCardId: parent?.id ?? null,
        checklist: body.checklist,
        sort: parent ? (body.top ? firstChildSort(db, parent.id, body.checklist) : nextChildSort(db, parent.id)) : 0,
        stamp,
      });
      setResponsables(db, cardId, responsables);
      let seq = logCard(app, { id: cardId, enterprise_id: enterprise.id }, "create", user.id);
      let pivotId: number | null = null;
      if (board && columnId !== null) {
        let sort = nextSortInColumn(db, columnId);
        if (body.top) {
          for (const moved of shiftColumnDown(db, columnId, 0)) logPivot(app, pivotById(db, moved)!, enterprise.id, "update");
          sort = 0;
        }
        pivotId = insertPivot(db, { cardId, pipelineId: columnId, environmentId: board.id, sort, home: true });
        seq = logPivot(app, pivotById(db, pivotId)!, enterprise.id, "create");
      }
      return { cardId, pivotId, seq };
    })();

    const card = cardAnswer(db, cardId)!;
    const pivot = pivotId === null ? undefined : pivotById(db, pivotId);
    announceCard(app, request, parent ? "card.updated" : "card.created", enterprise.id, parent ? parent.id : cardId, parent ? {} : { top: body.top });
    recordHistory(app, request, { id: cardId, uuid: card.uuid, enterprise_id: enterprise.id }, [{ type: "created", field: "title", new_value: body.title }]);
    if (parent) recordChildHistory(app, request, { parent_card_id: parent.id, checklist: body.checklist, title: body.title }, { kind: "add" });
    return {
      card: pivot ? pivotEntry(pivot, card) : card,
      card_id: cardId,
      card_pivot_id: pivotId,
      pipeline_id: pivot?.pipeline_id ?? null,
      seq,
    };
  }

  app.post<{ Body: NewCardBody }>(
    "/card",
    { config: { access: { card: "edit", from: newCardPlace }, body: NewCardBody } },
    async (request, reply) => reply.code(201).send(create(request, request.body)),
  );

  app.post<{ Params: { id: string }; Body: z.infer<typeof NewSubtask> }>(
    "/card/:id/subtask",
    { config: { access: { card: "edit", from: pathCard }, body: NewSubtask } },
    async (request, reply) => {
      const answer = create(request, {
        ...NewCardBody.parse({ uuid: crypto.randomUUID(), parent_card_id: cardOfRequest(request).card.id }),
        title: request.body.title,
      });
      const card = answer.card as { id: number; uuid: string };
      return reply.code(201).send({ subtask: { id: card.id, uuid: card.uuid }, card, seq: answer.seq });
    },
  );
};
