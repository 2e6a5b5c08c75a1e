// Entry points through which views change cards: each change is stored in the
// outbox first, on the card's one chain, with what it replaced so that a
// refusal can put it back.
import { generateUuid, stripLocalFields, type LocalRow } from "../core/db";
import type { EnqueueInput, PendingAction } from "../outbox";
import { serverIdOf } from "./card-record";
import type { CardIdentities } from "./card-identity";
import type { CardCaches, CardTarget } from "./card-caches";
import type { LocalCardRows } from "./local-rows";
import type { BulkActionStatus, BulkStart } from "./bulk-api";
import type { ConfirmedFields } from "./confirmed-fields";

type Obj = Record<string, unknown>;

/** What the card queue needs of the outbox. */
export interface CardOutboxPort {
  enqueueAction(input: EnqueueInput): Promise<PendingAction>;
  waitForAction(id: string): Promise<unknown>;
  queueRun(): Promise<void>;
  listOpenActions(): Promise<PendingAction[]>;
}

export interface CardQueueDeps {
  outbox: () => CardOutboxPort;
  identities: CardIdentities;
  rows: LocalCardRows;
  caches: CardCaches;
  confirmed: ConfirmedFields;
  awaitBulkAction: (id: number) => Promise<BulkActionStatus>;
}

/** A card as its caller knows it: the service id, the uuid, or both. */
export interface CardRef {
  id?: number | string | null;
  uuid?: string | null;
}

export const TEMPORARY_PARENT = "A tarefa pai ainda não existe no servidor: use o identificador (uuid) dela.";

const isUuid = (v: unknown): v is string => typeof v === "string" && v.includes("-");

/** Parents are named by service id or uuid; a temporary number would name another card. */
export function checkParent(parent: unknown): void {
  if (parent === undefined || parent === null || isUuid(parent)) return;
  if (serverIdOf(parent) === undefined) throw new Error(TEMPORARY_PARENT);
}

export class CardQueue {
  constructor(private readonly deps: CardQueueDeps) {}

  private get outbox(): CardOutboxPort {
    return this.deps.outbox();
  }

  /** The card's chain name: its uuid when known, else its id as text. */
  async chainOf(ref: CardRef): Promise<string> {
    if (isUuid(ref.uuid)) return ref.uuid;
    if (isUuid(ref.id)) return ref.id;
    if (ref.id === undefined || ref.id === null) throw new Error("card without id or uuid");
    return this.deps.identities.chainIdOf(ref.id);
  }

  private async openCreate(entity: string, uuid: string): Promise<string | undefined> {
    if (!isUuid(uuid)) return undefined;
    const open = await this.outbox.listOpenActions();
    return open.find((a) => a.entity === entity && a.payload.op === "create" && a.payload.uuid === uuid)?.id;
  }

  private async enqueue(input: Omit<EnqueueInput, "entity">): Promise<PendingAction> {
    const action = await this.outbox.enqueueAction({ entity: "cards", ...input });
    void this.outbox.queueRun();
    return action;
  }

  /**
   * The service's answer to an action. An engine may settle a waiter early
   * when an action is put off while offline; the action is then still open
   * and the wait goes on until the service has answered.
   */
  async answerOf(action: PendingAction): Promise<unknown> {
    for (;;) {
      const answer = await this.outbox.waitForAction(action.id);
      if (answer !== undefined) return answer;
      const again = this.outbox.waitForAction(action.id);
      const open = await this.outbox.listOpenActions();
      if (!open.some((a) => a.id === action.id)) return null;
      const next = await again;
      if (next !== undefined) return next;
    }
  }

  // ---- create -------------------------------------------------------------------

  async enqueueCardCreate(payload: Obj): Promise<PendingAction> {
    checkParent(payload.parentCardId);
    const uuid = isUuid(payload.uuid) ? payload.uuid : generateUuid();
    const body = { ...payload, op: "create", uuid };
    const dependsOn =
      (isUuid(payload.parentCardId) ? await this.openCreate("cards", payload.parentCardId) : undefined) ??
      (isUuid(payload.pipelineId) ? await this.openCreate("pipelines", payload.pipelineId) : undefined);
    return this.enqueue({ entityId: uuid, type: "create", payload: body, ...(dependsOn ? { dependsOn } : {}) });
  }

  // ---- updates of one card ------------------------------------------------------------

  private async cardAction(
    type: "update" | "delete",
    payload: Obj,
    previousState: Obj | null | undefined,
    ref: CardRef,
    after?: (entityId: string) => Promise<string | undefined>,
  ): Promise<PendingAction> {
    const entityId = await this.chainOf(ref);
    const dependsOn = (await this.commentCreateOf(payload)) ?? (await this.openCreate("cards", entityId)) ?? (await after?.(entityId));
    return this.enqueue({
      entityId,
      type,
      payload: { ...payload, op: String(payload.op) },
      previousState: previousState ?? null,
      ...(dependsOn ? { dependsOn } : {}),
    });
  }

  private refOf(payload: Obj, uuid?: string | null): CardRef {
    return { id: payload.cardId as number | string | undefined, uuid: uuid ?? (payload.cardUuid as string | undefined) };
  }

  enqueueCardUpdate(payload: Obj, previousState?: Obj | null): Promise<PendingAction> {
    checkParent(payload.parentCardId);
    return this.cardAction("update", { ...payload, op: payload.op ?? "update" }, previousState, this.refOf(payload));
  }

  async updateCardViaQueue(payload: Obj, previousState?: Obj | null, entityId?: string | number): Promise<unknown> {
    checkParent(payload.parentCardId);
    const ref = entityId === undefined ? this.refOf(payload) : isUuid(entityId) ? { uuid: entityId } : { id: entityId };
    return this.answerOf(await this.cardAction("update", { ...payload, op: payload.op ?? "update" }, previousState, ref));
  }

  enqueueCardMove(payload: Obj, entityId: string | number, previousState?: Obj | null): Promise<PendingAction> {
    const ref = isUuid(entityId) ? { uuid: entityId } : { id: entityId };
    return this.cardAction("update", { ...payload, op: "move" }, previousState, ref, this.earlierMoveInto(payload.toPipelineId));
  }

  /**
   * A move is placed by its position among the column's cards, so moves into
   * one column go out in the order they were made even across cards (each
   * card has a chain of its own): a move waits for the last open one of
   * another card into the same column.
   */
  private earlierMoveInto(toPipelineId: unknown): (chain: string) => Promise<string | undefined> {
    return async (chain) =>
      (await this.outbox.listOpenActions())
        .filter((a) => a.payload.op === "move" && a.entityId !== chain && String(a.payload.toPipelineId) === String(toPipelineId))
        .at(-1)?.id;
  }

  /** A comment edited or deleted before its create went out waits for that create. */
  private async commentCreateOf(payload: Obj): Promise<string | undefined> {
    if ((payload.op !== "comment-update" && payload.op !== "comment-delete") || !isUuid(payload.commentId)) return undefined;
    return (await this.outbox.listOpenActions()).find((a) => a.payload.op === "comment-create" && a.payload.uuid === payload.commentId)?.id;
  }

  async cardFieldViaQueue(payload: Obj, previousState?: Obj | null): Promise<unknown> {
    return this.answerOf(await this.cardAction("update", payload, previousState, this.refOf(payload)));
  }

  enqueueCardInputValue(
    content: unknown,
    optionSelectId: number | null,
    inputCardId: number,
    cardId: number | string,
    contentId: number | null = null,
    relationCardId: number | null = null,
    relationEnvironmentId: number | null = null,
    currencyCode: string | null = null,
    countryCode: string | null = null,
  ): Promise<unknown> {
    const numeric = serverIdOf(cardId);
    return this.cardFieldViaQueue({
      op: "input-value",
      cardId: numeric ?? cardId,
      content,
      optionSelectId,
      inputCardId,
      contentId,
      relationCardId,
      relationEnvironmentId,
      currencyCode,
      countryCode,
    });
  }

  // ---- changes with their optimistic trace -------------------------------------------------

  /** The values a change replaces: the service's as far as known, else the local row's, else a cached copy's. */
  private async previousOf(chain: string, before: Obj | null, wasDirty: boolean, target: CardTarget, serviceFields: string[]): Promise<Obj> {
    const copy = before ?? this.deps.caches.findCopies(target).list ?? this.deps.caches.findCopies(target).details ?? {};
    const inFlight = (await this.outbox.listOpenActions()).some((a) => a.chainKey === `cards:${chain}`);
    if (!inFlight && !wasDirty) this.deps.confirmed.reset(chain);
    const previous: Obj = {};
    if (copy.id !== undefined) previous.id = copy.id;
    if (copy.uuid !== undefined) previous.uuid = copy.uuid;
    return { ...previous, ...this.deps.confirmed.previousOf(chain, serviceFields, copy) };
  }

  /**
   * The local side of a write made through the write primitive: the local
   * row takes the fields at once; answers the row as it was and the values
   * the fields replace (the action's previous state). The cached copies are
   * the primitive's to patch.
   */
  async traceWrite(ref: CardRef, patch: (card: Obj) => Obj, deleting = false): Promise<{ target: CardTarget; row: LocalRow | null; previous: Obj }> {
    const target: CardTarget = { cardId: ref.id ?? null, cardUuid: ref.uuid ?? null };
    if (!target.cardUuid && ref.id !== undefined && ref.id !== null) target.cardUuid = await this.deps.identities.resolveUuid(ref.id);
    const chain = await this.chainOf(ref);
    const { row, fields } = await this.deps.rows.patchRowWith(ref.id, target.cardUuid ?? undefined, deleting ? () => ({ deleted: 1 }) : patch);
    const before = row ? (stripLocalFields(row) as Obj) : null;
    // a delete refused after a reload puts the whole row back
    if (deleting) return { target, row, previous: before ?? {} };
    const copy = before ?? this.deps.caches.findCopies(target).list ?? this.deps.caches.findCopies(target).details ?? {};
    const written = fields ?? patch(copy);
    const previous = await this.previousOf(chain, before, row?.dirty === 1, target, Object.keys(written));
    return { target, row, previous };
  }

  /** Queues a traced write's action on the card's chain. */
  enqueueWrite(ref: CardRef, payload: Obj & { op: string }, previous: Obj | null, type: "update" | "delete" = "update"): Promise<PendingAction> {
    return this.cardAction(type, payload, previous, ref, payload.op === "move" ? this.earlierMoveInto(payload.toPipelineId) : undefined);
  }

  // ---- bulk -------------------------------------------------------------------------------------

  /** Starts a bulk job on a chain of its own and waits for its end (by push or by polling). */
  async bulkViaQueue(acao: string, payload: Obj): Promise<{ start: BulkStart; status: BulkActionStatus | null }> {
    const action = await this.enqueue({ entityId: `bulk:${generateUuid()}`, type: "update", payload: { op: "bulk", acao, payload } });
    const start = (await this.answerOf(action)) as BulkStart;
    const id = serverIdOf(start?.bulk_action_id);
    return { start, status: id === undefined ? null : await this.deps.awaitBulkAction(id) };
  }
}
