// The sender of the outbox's card actions: one op, one service call. Every
// write of a card is keyed by the card's uuid, so all of them are sent in the
// order they were made; ids the service gave are looked up when the action is
// sent, never frozen at enqueue time while the card is still being created.
import { apiErrorData as errorData, apiErrorStatus as errorStatus } from "../core/api";
import type { ApiRequestOptions } from "../core/api";
import { NeedsConfirmation, StatusError, type PendingAction } from "../outbox";
import * as api from "./card-api";
import { bulkOperationTable } from "./bulk-api";
import * as fields from "./field-calls";
import { CARD_COUNTER_FIELDS, serverIdOf } from "./card-record";
import type { CardIdentities } from "./card-identity";
import { DEFAULT_GROUPS, type CardCaches } from "./card-caches";
import type { CardWrites, RefusalKind } from "./card-write";
import type { LocalCardRows } from "./local-rows";
import type { ConfirmedFields } from "./confirmed-fields";
import { CardNoteVersions } from "./card-note-versions";

type Obj = Record<string, unknown>;

export const COLUMN_NOT_CREATED = "Coluna ainda não criada no servidor.";
export const PARENT_NOT_CREATED = "Tarefa pai ainda não criada no servidor.";
export const CARD_NOT_CREATED = "O card ainda não foi criado no servidor.";
export const CARD_IN_TRASH = "O card já existe e está na lixeira. Não é possível recriá-lo com o mesmo identificador.";
export const UNKNOWN_CARD_OP = "Operação de card desconhecida: ";
export const UNKNOWN_BULK_ACTION = "Ação em massa desconhecida: ";

/** The update op's camelCase payload fields and the service's names for them. */
export const UPDATE_FIELDS = {
  title: "title",
  email: "email",
  phone: "phone",
  description: "description",
  userId: "user_id",
  pipelineId: "pipeline_id",
  dateConclusion: "date_conclusion",
  priority: "priority",
  parentCardId: "parent_card_id",
  date: "date",
  dueDate: "due_date",
  sort: "sort",
} as const;

export interface CardSenderDeps {
  identities: CardIdentities;
  rows: LocalCardRows;
  caches: CardCaches;
  confirmed: ConfirmedFields;
  observeServerSeq: (answer: unknown) => unknown;
  /** True while the write that made the action is still held by this page (not a replay after a reload). */
  isLive: (actionId: string) => boolean;
}

const isUuid = (v: unknown): v is string => typeof v === "string" && v.includes("-");
const asObj = (v: unknown) => (v && typeof v === "object" && !Array.isArray(v) ? (v as Obj) : undefined);

/** The existing card a 409 carries, wherever the body puts it. */
function conflictCard(body: unknown): Obj | null {
  const b = asObj(body);
  const candidates = [asObj(asObj(asObj(b?.data)?.data)?.card), asObj(asObj(b?.data)?.card), asObj(b?.card), asObj(asObj(b?.data)?.data), asObj(b?.data)];
  return candidates.find((c) => c && c.id !== undefined) ?? null;
}

/** The service's questions: open items before finishing, later subtasks before a due date. */
function isQuestion(error: unknown): boolean {
  const body = asObj(errorData(error));
  if (body?.error === "pending_items") return true;
  if (errorStatus(error) !== 409) return false;
  const data = body?.data;
  const list = Array.isArray(data) ? data : (asObj(data)?.subtasks ?? body?.subtasks);
  return Array.isArray(list) && list.length > 0;
}

/** Hands a question back as one, so the outbox settles the action without failing the card's later ones. */
async function asking<T>(call: Promise<T>): Promise<T> {
  try {
    return await call;
  } catch (error) {
    if (isQuestion(error)) throw new NeedsConfirmation(error);
    throw error;
  }
}

async function tolerate(call: Promise<unknown>, statuses: number[]): Promise<unknown> {
  try {
    return await call;
  } catch (error) {
    if (statuses.includes(errorStatus(error) ?? 0)) return null;
    throw error;
  }
}

/** The scope headers of the company and environment a change was made in. */
export function scopeHeadersOf(action: PendingAction): Record<string, string> {
  const headers: Record<string, string> = {};
  if (action.scope?.enterpriseUuid) headers["X-Enterprise-Id"] = action.scope.enterpriseUuid;
  if (action.scope?.environmentUuid) headers["X-Environment-Id"] = action.scope.environmentUuid;
  return headers;
}

export function createCardActionHandler(deps: CardSenderDeps) {
  const { identities, rows, caches } = deps;
  const noteVersions = new CardNoteVersions();

  /** The service id of the acted-on card, known by now if its create went through. */
  async function cardIdOf(action: PendingAction, askService = true): Promise<number> {
    const p = action.payload as Obj;
    const direct = serverIdOf(p.cardId);
    if (direct !== undefined) return direct;
    const uuid = isUuid(p.cardId) ? p.cardId : isUuid(p.cardUuid) ? p.cardUuid : isUuid(action.entityId) ? action.entityId : undefined;
    const known = uuid ? await identities.resolveId(uuid) : undefined;
    const found = known ?? (uuid && askService ? await idFromService(uuid, action) : undefined);
    if (found === undefined) throw new Error(CARD_NOT_CREATED);
    return found;
  }

  /**
   * A create can answer a page that is gone before it notes the id (a reload
   * in the middle of the send): the service still knows the card by its uuid.
   * Unknown there, the card was never created; no answer is retried as usual.
   */
  async function idFromService(uuid: string, action: PendingAction): Promise<number | undefined> {
    try {
      const details = await api.fetchCardDetails(uuid, {}, { headers: scopeHeadersOf(action) });
      identities.learnCard(details.card);
      return serverIdOf(details.card.id);
    } catch (error) {
      if (errorStatus(error) === 404) return undefined;
      throw error;
    }
  }

  /**
   * The card for the calls that take either its id or its uuid: the id when
   * known, else the uuid of a card this page never held (a private task named
   * by its link), whose create, if it was made here, has already answered.
   */
  async function cardRefOf(action: PendingAction): Promise<number | string> {
    try {
      // the calls take the uuid too: no need to ask the service for the id
      return await cardIdOf(action, false);
    } catch (error) {
      const p = action.payload as Obj;
      const uuid = isUuid(p.cardId) ? p.cardId : isUuid(p.cardUuid) ? p.cardUuid : undefined;
      if (uuid === undefined || action.dependsOn) throw error;
      return uuid;
    }
  }

  /** A column made on the page is known by its uuid until the service has it. */
  async function columnIdOf(pipelineId: unknown): Promise<number | null> {
    if (pipelineId === undefined || pipelineId === null) return null;
    const id = serverIdOf(pipelineId);
    if (id !== undefined) return id;
    if (isUuid(pipelineId)) {
      // columns are not indexed by uuid; an environment has few of them
      const row = await rows.db.pipelines.filter((r) => r.uuid === pipelineId).first().catch(() => undefined);
      const known = serverIdOf(row?.serverId);
      if (known !== undefined) return known;
    }
    // waits as a network fault does: retried, then deferred until the column's create lands
    throw new StatusError(COLUMN_NOT_CREATED, 503);
  }

  /** A placement made on the page carries a temporary id until its card's create has answered. */
  async function pivotIdOf(action: PendingAction, pivotId: unknown): Promise<number> {
    const id = serverIdOf(pivotId);
    if (id !== undefined) return id;
    const cardId = await cardIdOf(action);
    const placements = await rows.db.cardPivots.where("card_id").equals(cardId).toArray().catch(() => []);
    const only = placements.length === 1 ? serverIdOf(placements[0]!.serverId) : undefined;
    if (only === undefined) throw new Error(CARD_NOT_CREATED);
    return only;
  }

  async function parentIdOf(parent: unknown): Promise<number | null> {
    if (parent === undefined || parent === null) return null;
    const id = serverIdOf(parent);
    if (id !== undefined) return id;
    const found = isUuid(parent) ? await identities.resolveId(parent) : undefined;
    if (found === undefined) throw new StatusError(PARENT_NOT_CREATED, 503);
    return found;
  }

  /** Takes the service's card in: its ids, its local rows (awaited, so the card's next action finds them), its cached copies. */
  async function adopt(uuid: string, answer: Obj | null | undefined, context: { pipelineId?: number; environmentId?: number }): Promise<void> {
    if (!answer) return;
    identities.learnCard(answer);
    const card = asObj(answer.card) ?? answer;
    identities.learn(card.id, uuid);
    await rows.storeServerCard(answer, context);
    caches.replaceTemporaryIds(uuid, answer);
    caches.applyServerCardToCaches(card);
  }

  async function create(action: PendingAction, options: ApiRequestOptions): Promise<unknown> {
    const p = action.payload as Obj;
    const uuid = String(p.uuid);
    const pipelineId = await columnIdOf(p.pipelineId);
    const parentCardId = await parentIdOf(p.parentCardId);
    const environmentId = serverIdOf(p.environmentId) ?? null;
    const context = { ...(pipelineId !== null ? { pipelineId } : {}), ...(environmentId !== null ? { environmentId } : {}) };
    try {
      const answer = await api.createCard(
        {
          uuid,
          title: String(p.title ?? ""),
          description: (p.description as string | undefined) ?? null,
          pipelineId,
          environmentId,
          top: p.top === true,
          responsables: (p.responsables as number[] | undefined) ?? [],
          dueDate: (p.dueDate as string | undefined) ?? null,
          ...(p.checklist === true ? { checklist: true } : {}),
          ...(parentCardId !== null ? { parentCardId } : {}),
          ...(p.annotation !== undefined ? { annotation: p.annotation as string | null } : {}),
        },
        options,
      );
      await adopt(uuid, { ...answer, card: answer.card ?? undefined }, context);
      return answer;
    } catch (error) {
      const status = errorStatus(error);
      if (status === 404 && isUuid(p.pipelineId)) throw new StatusError(COLUMN_NOT_CREATED, 503);
      if (status !== 409) throw error;
      const existing = conflictCard(errorData(error));
      if (existing && existing.deleted_at) throw new Error(CARD_IN_TRASH);
      // an earlier attempt reached the service: the card is ours
      if (existing) await adopt(uuid, { card: existing }, context);
      return { card: existing, needsRefetch: true };
    }
  }

  async function update(action: PendingAction, options: ApiRequestOptions): Promise<unknown> {
    const p = action.payload as Obj;
    const changes: Obj = {};
    for (const [from, to] of Object.entries(UPDATE_FIELDS)) {
      if (!(from in p)) continue;
      if (from === "parentCardId") changes[to] = await parentIdOf(p[from]);
      else if (from === "pipelineId") changes[to] = await columnIdOf(p[from]);
      else changes[to] = p[from];
    }
    const answer = await api.updatedCardData(
      await cardIdOf(action),
      changes as api.CardChanges,
      { mentions: p.mentions as number[] | undefined, cascadeSubtasks: p.cascadeSubtasks === true },
      options,
    );
    deps.confirmed.confirm(action.entityId, changes);
    const card = api.cardOfAnswer(answer);
    if (card) caches.applyServerCardToCaches(card);
    return answer;
  }

  const ops: Record<string, (action: PendingAction, p: Obj, options: ApiRequestOptions) => Promise<unknown>> = {
    create: (a, _p, o) => create(a, o),
    update: (a, _p, o) => update(a, o),
    "subtask-update": (a, _p, o) => update(a, o),
    async delete(a, p, o) {
      const id = await cardIdOf(a);
      const answer = await tolerate(api.deleteCard(id, p.destroy === true, o), [404]);
      void rows.db.cards.where("serverId").equals(id).delete().catch(() => undefined);
      return answer;
    },
    async status(a, p, o) {
      const status = { dateConclusion: (p.dateConclusion as string | null) ?? null, progress: (p.progress as string | null) ?? null };
      const answer = await asking(api.finishCard({ cardId: await cardIdOf(a), ...status }, o));
      deps.confirmed.confirm(a.entityId, { date_conclusion: status.dateConclusion, progress: status.progress });
      return answer;
    },
    async priority(a, p, o) {
      const parent = p.parentCardId === undefined || p.parentCardId === null ? null : await parentIdOf(p.parentCardId);
      await api.setCardPriority(await cardIdOf(a), (p.priority as string | null) ?? null, parent, o);
      deps.confirmed.confirm(a.entityId, { priority: p.priority ?? null });
      return null;
    },
    async "editor-content"(a, p, o) {
      return api.updateCardContent(await cardIdOf(a), String(p.content ?? ""), (p.mentions as number[] | undefined) ?? [], o);
    },
    async "due-date"(a, p, o) {
      // only the due date: nulls for the other dates would erase a span set elsewhere
      const dates = { due_date: (p.dueDate as string | null) ?? null };
      return asking(api.updateSubtaskDates(await cardIdOf(a), dates, p.cascadeSubtasks === true, o));
    },
    async "input-value"(a, p, o) {
      return fields.addInputContent({ ...(p as unknown as fields.InputValue), cardId: await cardIdOf(a) }, o);
    },
    async "responsable-add"(a, p, o) {
      return fields.addCardResponsible(
        { cardId: await cardRefOf(a), userId: Number(p.userId), enterpriseId: Number(p.enterpriseId), ...(p.role ? { role: String(p.role) } : {}) },
        o,
      );
    },
    async "responsable-remove"(a, p, o) {
      return fields.removeCardResponsible(await cardRefOf(a), Number(p.userId), o);
    },
    async "label-add"(a, p, o) {
      return fields.setCardLabelActive(Number(p.labelCardId), await cardRefOf(a), o);
    },
    "label-remove": (_a, p, o) => tolerate(fields.removeCardLabel(Number(p.associationId), o), [404]),
    async "note-create"(a, p, o) {
      return fields.createCardNote({ ...(p as unknown as fields.CardNote), cardId: await cardIdOf(a) }, o);
    },
    async "note-update"(a, p, o) {
      const noteId = Number(p.noteId);
      const queued = typeof p.baseVersion === "number" ? p.baseVersion : undefined;
      const baseVersion = noteVersions.baseFor(noteId, queued);
      const answer = await fields.updateCardNote(noteId, { ...(p as unknown as fields.CardNote), cardId: await cardIdOf(a), baseVersion }, o);
      noteVersions.record(noteId, baseVersion, asObj(answer)?.version);
      return answer;
    },
    "note-delete": (_a, p, o) => tolerate(fields.deleteCardNote(Number(p.noteId), o), [404]),
    async "move-environment"(a, p, o) {
      const move = { cardId: await cardIdOf(a), pipelineId: Number(p.pipelineId), destinationEnvironmentId: Number(p.destinationEnvironmentId), options: p.options as api.EnvironmentMove["options"] };
      return api.moveCardEnvironment(move, o);
    },
    async "subtask-move-environment"(a, p, o) {
      const move = { cardId: await cardIdOf(a), pipelineId: Number(p.pipelineId), destinationEnvironmentId: Number(p.destinationEnvironmentId), options: p.options as api.EnvironmentMove["options"] };
      return api.moveSubtaskEnvironment(move, o);
    },
    async "comment-create"(a, p, o) {
      try {
        return await fields.postCardComment(
          { cardId: await cardIdOf(a), uuid: String(p.uuid), message: String(p.message ?? ""), userName: String(p.userName ?? ""), mentions: (p.mentions as unknown[]) ?? [] },
          o,
        );
      } catch (error) {
        if (errorStatus(error) !== 409) throw error;
        return { ...asObj(asObj(errorData(error))?.data), needsRefetch: true };
      }
    },
    "comment-update": (_a, p, o) =>
      fields.updateCardComment(
        { commentId: Number(p.commentId), message: String(p.message ?? ""), mentions: (p.mentions as unknown[]) ?? [], deleteAttachmentIds: (p.deleteAttachmentIds as number[]) ?? [] },
        o,
      ),
    "comment-delete": (_a, p, o) => tolerate(fields.deleteCardComment(Number(p.commentId), o), [404, 400]),
    async move(a, p, o) {
      const pipelineId = (await columnIdOf(p.toPipelineId)) ?? 0;
      const cardPivotId = await pivotIdOf(a, p.cardPivotId);
      const answer = await api.orderCard({ pipelineId, toPosition: Number(p.toPosition), cardPivotId, view: (p.view as api.OrderView) ?? {} }, o);
      const card = api.cardOfAnswer(answer);
      // lists fetched before the move was applied (a replay after a reload) still show the old place
      const position = answer.to?.view_position ?? Number(p.toPosition);
      caches.placeEntry({ pivotIds: [p.cardPivotId, cardPivotId], toPipelineId: pipelineId, position, ...(card ? { card } : {}) });
      if (card) caches.applyServerCardToCaches(card);
      if (!deps.isLive(a.id)) void caches.refreshColumns([a.previousState?.pipeline_id, pipelineId]);
      return answer;
    },
    async bulk(_a, p, o) {
      const call = bulkOperationTable[String(p.acao)];
      if (!call) throw new Error(UNKNOWN_BULK_ACTION + String(p.acao));
      return call((p.payload as Obj) ?? {}, o);
    },
  };

  /** Sends one card action in the scope it was made in; the action id goes as the Idempotency-Key, so a retry after a lost answer is not applied twice. */
  return async function cardActionHandler(action: PendingAction): Promise<unknown> {
    const op = String(action.payload.op);
    const run = Object.hasOwn(ops, op) ? ops[op] : undefined;
    if (!run) throw new Error(UNKNOWN_CARD_OP + op);
    const answer = await run(action, action.payload as Obj, { headers: { "Idempotency-Key": action.id, ...scopeHeadersOf(action) } });
    deps.observeServerSeq(answer);
    return answer;
  };
}

/**
 * Undoes a failed or canceled card action: exactly, from the write's own
 * trace while this page holds it; else field by field from its previous
 * state (a move, which has none, refetches the lists).
 */
export function createRollbackCardCache(deps: Pick<CardSenderDeps, "rows" | "caches"> & { writes: Pick<CardWrites, "rollback"> }) {
  return function rollbackCardCache(action: PendingAction, kind: RefusalKind = "falha"): void {
    if (!deps.writes.rollback(action, kind, restoreFields)) restoreFields(action);
  };

  function restoreFields(action: PendingAction, options: { row: boolean } = { row: true }): void {
    const p = action.payload as Obj;
    if (p.op === "bulk") return;
    if (p.op === "move") {
      void deps.caches.invalidateGroups([...DEFAULT_GROUPS, "pipelinesCards"]);
      return;
    }
    if (action.type === "create") {
      const uuid = String(p.uuid ?? action.entityId);
      deps.caches.removeCardEverywhere({ cardUuid: uuid });
      if (options.row) void deps.rows.removeLocalCardRow(uuid);
      return;
    }
    const previous = action.previousState;
    if (!previous) return;
    const cardId = previous.id ?? serverIdOf(p.cardId) ?? null;
    const cardUuid = (previous.uuid as string | undefined) ?? (isUuid(action.entityId) ? action.entityId : null);
    if (options.row) void deps.rows.restoreLocalCardRow(cardId, cardUuid, previous);
    const restored: Obj = { ...previous };
    for (const f of CARD_COUNTER_FIELDS) delete restored[f];
    deps.caches.patchCardInCaches({ cardId: cardId as number | null, cardUuid }, (card) => ({ ...card, ...restored }));
  }
}
