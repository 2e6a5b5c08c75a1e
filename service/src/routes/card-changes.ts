import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import type { Db } from "../db/database.js";
import { z } from "zod";
import { authOf, cardOfRequest, checkCard, environmentOfRequest, membershipOfRequest, pathId, type CardLocator } from "../auth/access.js";
import { fieldErrors, wire } from "../wire.js";
import { conflict, notFound } from "../errors.js";
import { pipelineById } from "../models/boards.js";
import { cardAnswer } from "../models/card-answers.js";
import {
  deletePivot,
  environmentsOfCardTree,
  insertPivot,
  nextSortInColumn,
  openDescendants,
  pivotEntry,
  responsablesOf,
  setConclusion,
  setContent,
  setSort,
  siblingsOf,
  subtreeIds,
  trashCards,
} from "../models/card-writes.js";
import { cardById, chainUpContains, pivotById, pivotsOfCard, placePivot, updateCard, type CardRow } from "../models/cards.js";
import { socketIdOf } from "../services.js";
import { bodyCard, pathCard } from "./card-access.js";
import { announceCard, bodyColumnEnvironment, destinationEnvironment, logCard, logPivot, nowStamp, pathPivotEnvironment, removeCard, unlinkCard } from "./card-support.js";
import { changedFieldEntries, recordChildHistory, recordHistory } from "./history.js";
import { TEXT_LIMITS } from "../limits.js";

const edit = (from: CardLocator) => ({ card: "edit" as const, from });
const editPlacement = (from: typeof pathPivotEnvironment) => ({ environment: "edit" as const, from });

const Content = z.object({ card_id: wire.id(), content: wire.raw(TEXT_LIMITS.card_content), mentions: z.array(wire.id()).max(100).optional() });
const DeleteQuery = z.object({ destroy: z.enum(["true", "false", "1", "0"]).optional() });
const Finish = z.object({
  card_id: wire.id(),
  date_conclusion: wire.dateTime().nullable().optional(),
  progress: wire.dateTime().nullable().optional(),
});
const Priority = z.object({ card_id: wire.id(), priority: wire.text(20).nullable(), parent_card_id: z.unknown().optional() });
const SubtaskDates = z.object({
  start_date: wire.dateTime().nullable().optional(),
  end_date: wire.dateTime().nullable().optional(),
  date: wire.day().nullable().optional(),
  due_date: wire.dateTime().nullable().optional(),
  cascade_subtasks: z.boolean().optional(),
});
const AddPivot = z.object({
  card_id: wire.id(),
  environment_id: wire.id().optional(),
  pipeline_id: wire.id(),
  sort_card: wire.int().min(0).max(1_000_000).optional(),
  default_environment: z.union([z.boolean(), z.literal(0), z.literal(1)]).optional(),
});
const PivotColumn = z.object({ pipeline_id: wire.id(), sort_card: wire.int().min(0).max(1_000_000).optional() });
const MoveEnvironment = z.object({
  card_id: wire.id(),
  pipeline_id: wire.id(),
  destination_environment_id: wire.id(),
  options: z.object({ copy_data: z.boolean().optional(), copy_files: z.boolean().optional() }).optional(),
});
const MoveUnder = z.object({ pipeline_id: z.null().optional(), parent_card_id: wire.id() });
const SubtaskOrder = z.object({
  to_position: wire.int().min(0).max(100_000),
  screen: z.enum(["pending", "finish"]).optional(),
  previous_card_id: wire.id().nullable().optional(),
  next_card_id: wire.id().nullable().optional(),
});


/** A page of open children in the form the status control lists them; depth 0 is a direct child. */
function pendingPage(db: Db, rows: (CardRow & { depth: number })[]) {
  const perPage = 20;
  return {
    data: rows.slice(0, perPage).map((r) => ({
      id: r.id,
      title: r.title,
      priority: r.priority,
      responsibles: responsablesOf(db, r.id).map((p) => ({ name: p.name })),
      depth: r.depth - 1,
    })),
    total: rows.length,
    page: 1,
    per_page: perPage,
    has_more: rows.length > perPage,
  };
}

export const cardChangeRoutes: FastifyPluginAsync = async (app) => {
  const { db, channels } = app.services;

  /** A live card of the caller's company, named in the body or the path. */
  const cardOf = (request: FastifyRequest, id: number) => {
    const card = cardById(db, id);
    if (!card || card.deleted_at || card.enterprise_id !== membershipOfRequest(request).enterprise.id) throw notFound("Card não encontrado.");
    return card;
  };

  /** A card the caller may edit (for writes that reach a second card besides the route's target). */
  const editableCard = (request: FastifyRequest, id: number) => checkCard(request, cardOf(request, id), "edit").card;

  /** Saves a changed card, logs it and tells its boards. */
  const save = (request: FastifyRequest, next: CardRow, fields: string[]) => {
    const seq = db.transaction(() => {
      updateCard(db, next);
      return logCard(app, next, "update", authOf(request).user.id, fields);
    })();
    announceCard(app, request, "card.updated", next.enterprise_id, next.id);
    return seq;
  };

  app.put<{ Body: z.infer<typeof Content> }>("/card/content", { config: { access: edit(bodyCard), body: Content } }, async (request) => {
    const { card } = cardOfRequest(request);
    const seq = db.transaction(() => {
      setContent(db, card.id, request.body.content, nowStamp(app));
      return logCard(app, card, "update", authOf(request).user.id, ["content"]);
    })();
    announceCard(app, request, "card.updated", card.enterprise_id, card.id);
    return { seq };
  });

  // destroy=true removes the card for good; otherwise it goes to the trash with its subtasks.
  app.delete<{ Params: { id: string }; Querystring: z.infer<typeof DeleteQuery> }>(
    "/card/:id",
    { config: { access: edit(pathCard), query: DeleteQuery } },
    async (request) => {
      const { card } = cardOfRequest(request);
      const destroy = request.query.destroy === "true" || request.query.destroy === "1";
      const environments = environmentsOfCardTree(db, card.id);
      const pipelines = new Map(pivotsOfCard(db, card.id).map((p) => [p.environment_id, p.pipeline_id]));
      const { user } = authOf(request);
      const seq = db.transaction(() => removeCard(app, card, destroy, user.id, nowStamp(app)))();
      for (const envId of environments) {
        announceCard(app, request, "card.deleted", card.enterprise_id, card.id, { pipeline_id: pipelines.get(envId) ?? null, parent_card_id: card.parent_card_id }, [envId]);
      }
      if (!destroy) app.services.trigger(channels.enterprise(card.enterprise_id), "card.deleted", { card_id: card.id }, socketIdOf(request));
      if (!destroy) recordHistory(app, request, card, [{ type: "remove", field: "card", new: "trashed", new_value: card.title }]);
      recordChildHistory(app, request, card, { kind: "remove" });
      return { seq, destroyed: destroy };
    },
  );

  // Status: completed, in progress or pending. Completing refuses while subtasks or checklist items are open.
  app.put<{ Body: z.infer<typeof Finish> }>("/card/finish", { config: { access: edit(bodyCard), body: Finish } }, async (request, reply) => {
    const { card } = cardOfRequest(request);
    const conclusion = request.body.date_conclusion ?? null;
    const progress = conclusion ? null : (request.body.progress ?? null);
    if (conclusion) {
      const subtasks = openDescendants(db, card.id, 0);
      const checklists = openDescendants(db, card.id, 1);
      if (subtasks.length + checklists.length > 0) {
        return reply.code(422).send({
          message: "Há subtarefas ou itens de checklist pendentes.",
          error: "pending_items",
          pending: { subtasks: pendingPage(db, subtasks), checklists: pendingPage(db, checklists) },
        });
      }
    }
    const stamp = nowStamp(app);
    const seq = save(request, { ...card, date_conclusion: conclusion, progress, status_changed_at: stamp, updated_at: stamp }, ["status"]);
    const status = conclusion ? "Concluída" : progress ? "Em andamento" : "Pendente";
    if (Boolean(card.date_conclusion) !== Boolean(conclusion) || Boolean(card.progress) !== Boolean(progress)) recordHistory(app, request, card, [{ type: "alter", field: "status", new_value: status }]);
    if (Boolean(card.date_conclusion) !== Boolean(conclusion)) recordChildHistory(app, request, card, { kind: conclusion ? "complete" : "reopen" });
    return { card: cardAnswer(db, card.id), seq };
  });

  app.post<{ Params: { id: string } }>("/card/:id/finish-all-pending", { config: { access: edit(pathCard) } }, async (request) => {
    const { card } = cardOfRequest(request);
    const open = [...openDescendants(db, card.id, 0), ...openDescendants(db, card.id, 1)];
    const stamp = nowStamp(app);
    const seq = db.transaction(() => {
      setConclusion(db, open.map((c) => c.id), stamp, null, stamp);
      let seq = 0;
      for (const c of open) seq = logCard(app, c, "update", authOf(request).user.id, ["status"]);
      return seq;
    })();
    announceCard(app, request, "card.updated", card.enterprise_id, card.id);
    for (const c of open) recordChildHistory(app, request, c, { kind: "complete" });
    return { message: `${open.length} itens concluídos.`, seq };
  });

  app.put<{ Body: z.infer<typeof Priority> }>("/card/priority", { config: { access: edit(bodyCard), body: Priority } }, async (request) => {
    const { card } = cardOfRequest(request);
    const next = { ...card, priority: request.body.priority || null, updated_at: nowStamp(app) };
    const seq = save(request, next, ["priority"]);
    recordHistory(app, request, card, changedFieldEntries(card, next, [{ field: "priority", type: "field_changed", label: "Prioridade" }]));
    return { card: cardAnswer(db, card.id), seq };
  });

  // A card's dates; a due date before some subtask's is refused (409) unless the subtasks follow it.
  app.put<{ Params: { id: string }; Body: z.infer<typeof SubtaskDates> }>(
    "/card/:id/subtask/update-dates",
    { config: { access: edit(pathCard), body: SubtaskDates } },
    async (request, reply) => {
      const { card } = cardOfRequest(request);
      const body = request.body;
      const due = body.due_date === undefined ? card.due_date : body.due_date;
      const later = due ? subtreeIds(db, card.id).slice(1).map((id) => cardById(db, id)!).filter((c) => !c.deleted_at && c.due_date && c.due_date > due) : [];
      if (later.length > 0 && !body.cascade_subtasks) {
        const subtasks = later.map((c) => ({ id: c.id, uuid: c.uuid, title: c.title, due_date: c.due_date }));
        return reply.code(409).send({ message: "Há subtarefas com prazo posterior.", data: { subtasks }, subtasks });
      }
      const stamp = nowStamp(app);
      const { user } = authOf(request);
      const seq = db.transaction(() => {
        updateCard(db, {
          ...card,
          start_date: body.start_date === undefined ? card.start_date : body.start_date,
          end_date: body.end_date === undefined ? card.end_date : body.end_date,
          due_date: due,
          date: body.date === undefined ? (due?.slice(0, 10) ?? null) : body.date,
          updated_at: stamp,
        });
        for (const c of later) updateCard(db, { ...c, due_date: due, date: due?.slice(0, 10) ?? null, updated_at: stamp });
        for (const c of later) logCard(app, c, "update", user.id, ["due_date"]);
        return logCard(app, card, "update", user.id, ["dates"]);
      })();
      announceCard(app, request, "card.updated", card.enterprise_id, card.id);
      return { card: cardAnswer(db, card.id), seq };
    },
  );

  // Shares a card the caller may edit into a column of another board where the caller edits too.
  app.post<{ Body: z.infer<typeof AddPivot> }>("/card/addcardpivot", { config: { access: editPlacement(bodyColumnEnvironment), body: AddPivot } }, async (request) => {
    const { environment } = environmentOfRequest(request);
    // an environment named along with the column must be the column's own
    if (request.body.environment_id !== undefined && request.body.environment_id !== environment.id) throw notFound("Coluna não encontrada.");
    const card = cardOf(request, request.body.card_id);
    // a new placement shows the card to everyone on that board: only who may change the card shares it
    checkCard(request, card, "edit");
    if (pivotsOfCard(db, card.id).some((p) => p.pipeline_id === request.body.pipeline_id)) throw conflict("O card já está nesta coluna.");
    const seq = db.transaction(() => {
      const pivotId = insertPivot(db, {
        cardId: card.id,
        pipelineId: request.body.pipeline_id,
        environmentId: environment.id,
        sort: request.body.sort_card ?? nextSortInColumn(db, request.body.pipeline_id),
        home: Boolean(request.body.default_environment),
      });
      return logPivot(app, pivotById(db, pivotId)!, card.enterprise_id, "create");
    })();
    announceCard(app, request, "card.created", card.enterprise_id, card.id, {}, [environment.id]);
    return { card: cardAnswer(db, card.id), seq };
  });

  app.put<{ Params: { id: string }; Body: z.infer<typeof PivotColumn> }>(
    "/cardpivot/update-pipeline-id/:id",
    { config: { access: editPlacement(pathPivotEnvironment), body: PivotColumn } },
    async (request) => {
      const pivot = pivotById(db, pathId(request))!;
      const target = pipelineById(db, request.body.pipeline_id);
      if (!target || target.environment_id !== pivot.environment_id) throw notFound("Coluna não encontrada.");
      const { enterprise } = membershipOfRequest(request);
      const seq = db.transaction(() => {
        placePivot(db, pivot.id, target.id, request.body.sort_card ?? nextSortInColumn(db, target.id));
        return logPivot(app, pivot, enterprise.id, "update");
      })();
      announceCard(app, request, "card.moved", enterprise.id, pivot.card_id, { from: { pipeline_id: pivot.pipeline_id }, to: { pipeline_id: target.id } }, [pivot.environment_id]);
      return { card_pivot: pivotEntry(pivotById(db, pivot.id)!, cardAnswer(db, pivot.card_id)!), seq };
    },
  );

  // Takes a card off one board; a subtask stays inside its task (removed: false), a task with no other placement goes to the trash.
  app.delete<{ Params: { id: string } }>("/card/deletepivot/:id", { config: { access: editPlacement(pathPivotEnvironment) } }, async (request) => {
    const pivot = pivotById(db, pathId(request))!;
    const card = cardById(db, pivot.card_id)!;
    const { user } = authOf(request);
    const lastPlacement = pivotsOfCard(db, card.id).length === 1;
    const removed = card.parent_card_id === null;
    const seq = db.transaction(() => {
      deletePivot(db, pivot.id);
      let seq = logPivot(app, pivot, card.enterprise_id, "delete");
      if (removed && lastPlacement) {
        trashCards(db, subtreeIds(db, card.id), nowStamp(app));
        seq = logCard(app, card, "delete", user.id);
      }
      return seq;
    })();
    announceCard(app, request, "card.deleted", card.enterprise_id, card.id, { pipeline_id: pivot.pipeline_id }, [pivot.environment_id]);
    return { removed, seq };
  });

  // Moves a task (or makes a subtask a task) into a column of another environment, leaving its old boards.
  for (const path of ["/card/move-environment", "/subtask/move-environment"]) {
    app.put<{ Body: z.infer<typeof MoveEnvironment> }>(path, { config: { access: editPlacement(destinationEnvironment), body: MoveEnvironment } }, async (request) => {
      const { environment } = environmentOfRequest(request);
      const card = editableCard(request, request.body.card_id);
      const column = pipelineById(db, request.body.pipeline_id);
      if (!column || column.environment_id !== environment.id) throw notFound("Coluna não encontrada.");
      const before = environmentsOfCardTree(db, card.id);
      // The boards it leaves are told the column it left, which the unlinking forgets.
      const left = pivotsOfCard(db, card.id).filter((p) => p.environment_id !== environment.id);
      const stamp = nowStamp(app);
      const { seq, pivotId } = db.transaction(() => {
        unlinkCard(app, card);
        updateCard(db, { ...card, parent_card_id: null, updated_at: stamp });
        const pivotId = insertPivot(db, { cardId: card.id, pipelineId: column.id, environmentId: environment.id, sort: nextSortInColumn(db, column.id), home: true });
        logPivot(app, pivotById(db, pivotId)!, card.enterprise_id, "create");
        return { seq: logCard(app, card, "update", authOf(request).user.id, ["environment"]), pivotId };
      })();
      for (const pivot of left) announceCard(app, request, "card.deleted", card.enterprise_id, card.id, { pipeline_id: pivot.pipeline_id }, [pivot.environment_id]);
      // a subtask lived on its task's boards without a column of its own
      const gone = before.filter((id) => id !== environment.id && !left.some((p) => p.environment_id === id));
      if (gone.length) announceCard(app, request, "card.deleted", card.enterprise_id, card.id, {}, gone);
      announceCard(app, request, before.includes(environment.id) ? "card.moved" : "card.created", card.enterprise_id, card.id, {}, [environment.id]);
      return { card: pivotEntry(pivotById(db, pivotId)!, cardAnswer(db, card.id)!), seq };
    });
  }

  // Puts a card under another task; it leaves its boards and lives inside that task.
  app.put<{ Params: { id: string }; Body: z.infer<typeof MoveUnder> }>("/task/move-subtask/:id", { config: { access: edit(pathCard), body: MoveUnder } }, async (request) => {
    const { card } = cardOfRequest(request);
    const parent = editableCard(request, request.body.parent_card_id);
    if (chainUpContains(db, parent.id, card.id)) throw fieldErrors({ parent_card_id: "Um card não pode ficar dentro dele mesmo." });
    const before = environmentsOfCardTree(db, card.id);
    const seq = db.transaction(() => {
      unlinkCard(app, card);
      updateCard(db, { ...card, parent_card_id: parent.id, updated_at: nowStamp(app) });
      return logCard(app, card, "update", authOf(request).user.id, ["parent_card_id"]);
    })();
    announceCard(app, request, "card.deleted", card.enterprise_id, card.id, { parent_card_id: parent.id }, before);
    announceCard(app, request, "card.updated", card.enterprise_id, parent.id);
    return { card: cardAnswer(db, card.id), seq };
  });

  // A subtask or checklist item to another place among its siblings.
  app.put<{ Params: { id: string }; Body: z.infer<typeof SubtaskOrder> }>(
    "/card/:id/subtask/order",
    { config: { access: edit(pathCard), body: SubtaskOrder } },
    async (request) => {
      const { card } = cardOfRequest(request);
      if (card.parent_card_id === null) throw fieldErrors({ id: "O card não é uma subtarefa." });
      const others = siblingsOf(db, card).filter((c) => c.id !== card.id);
      // the position counts among the rows of the screen the person sees (open or done ones)
      const screen = request.body.screen;
      const onScreen = screen ? others.filter((c) => (c.date_conclusion === null) === (screen === "pending")) : others;
      const at = Math.min(request.body.to_position, onScreen.length);
      const follower = onScreen[at];
      const cut = follower ? others.indexOf(follower) : onScreen.length ? others.indexOf(onScreen[onScreen.length - 1]!) + 1 : others.length;
      const ordered = [...others.slice(0, cut), card, ...others.slice(cut)];
      const stamp = nowStamp(app);
      const { user } = authOf(request);
      const seq = db.transaction(() => {
        let seq = 0;
        ordered.forEach((c, sort) => {
          if (c.sort === sort && c.id !== card.id) return;
          setSort(db, c.id, sort, stamp);
          seq = logCard(app, c, "update", user.id, ["sort"]);
        });
        return seq;
      })();
      announceCard(app, request, "card.updated", card.enterprise_id, card.parent_card_id);
      return { position: at, seq };
    },
  );
};
