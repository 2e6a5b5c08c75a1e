// The one path of every card write: the queries the write touches are
// canceled and held, every cached copy of the card and its local row take the
// change at once, and the action is queued on the card's one chain. The op
// merges the service's answer; what the answer does not carry is refetched. A
// refusal puts back exactly what was there before the write, together with the
// later writes of its chain that the outbox cancels with it. A write sent
// outside the cards' chains (a direct call, a bulk job) takes the same hold,
// patch and exact restore through `direct`. A create holds the queries its
// card is shown in, and a refusal takes the card out of each exactly.
import { hashKey, type QueryClient, type QueryKey } from "@tanstack/react-query";
import { cancelRefetches } from "../core/query";
import type { LocalRow } from "../core/db";
import type { ActionPayload, PendingAction } from "../outbox";
import { serverIdOf, type Card } from "./card-record";
import { CARD_GROUPS, type CardCaches, type CardTarget } from "./card-caches";
import { checkParent, type CardQueue, type CardRef } from "./card-queue";
import { changedSince, drawChange, holdFamilies, writeHeld, type HeldData, type QueryChange } from "./held-queries";
import type { LocalCardRows } from "./local-rows";
import { UPDATE_FIELDS } from "./card-outbox";

export type CardPatch = Partial<Card>;

export interface CardWriteInput {
  card: CardRef;
  /** Fields set on every cached copy of the card and on its local row; a function computes them from the copy. */
  patch?: CardPatch | ((card: Card) => CardPatch);
  /** The outbox action on the card's chain; its op merges the card the service answers. */
  send: ActionPayload;
  /** Further families the write changes (subtask lists…): canceled, held and put back with the card's own. */
  families?: readonly QueryKey[];
  /** Changes drawn in further families (a subtask list's row), held with the rest. */
  changes?: readonly QueryChange[];
  /** Changes beyond the card's fields, made once the families are held (a move's placement). */
  place?: () => void;
  /** Earlier values the action keeps beside the patched fields' (a move's column), for a restore after a reload. */
  previous?: Record<string, unknown>;
  /** What the answer does not carry: marked stale once the answer is in, refetched where shown. */
  invalidate?: readonly QueryKey[];
  /** The card's deletion: its local row is marked deleted and the action is its chain's delete. */
  deleting?: boolean;
}

/** What a create sends: the card as the page made it, under the uuid that names its chain until the service answers. */
export interface CardCreatePayload {
  uuid: string;
  title: string;
  description: string;
  /** A service id, the uuid of a column still being created, or null for a card in no column (a subtask). */
  pipelineId: number | string | null;
  environmentId: number;
  parentCardId: number | string | null;
  annotation: string | null;
  responsables: number[];
  dueDate: string | null;
  top: boolean;
  /** An item of the parent's checklist rather than a subtask. */
  checklist?: boolean;
}

export interface CardCreateInput {
  send: CardCreatePayload;
  /** The cached queries the new card is shown in (exact keys): canceled, held, and put back on refusal. */
  keys?: readonly QueryKey[];
  /** Shows the new card in the held queries, once their reads are canceled. */
  place?: () => void;
  /**
   * What the create goes out after (an earlier create of the same parent, so
   * the service's order follows the page's): the card shows at once, and its
   * create is queued once that has settled, however it ended.
   */
  after?: Promise<unknown>;
}

/** A write sent outside the cards' chains (a direct call, a bulk job), with the same hold, patch and exact restore. */
export interface DirectWriteInput<T> {
  /** The cards whose cached copies take the patch. */
  cards?: readonly CardRef[];
  patch?: CardPatch | ((card: Card) => CardPatch);
  families?: readonly QueryKey[];
  changes?: readonly QueryChange[];
  place?: () => void;
  /** The call; when it fails, everything held is put back before the failure reaches the caller. */
  send: () => Promise<T>;
}

export interface CardWriteHandle {
  action: PendingAction;
  /** The service's answer; rejects with the refusal, by which time everything is put back. */
  answer: Promise<unknown>;
}

/** Puts back an action's previous state field by field (caches, and the local row unless told not to). */
export type FieldRestore = (action: PendingAction, options?: { row: boolean }) => void;

/** How an action ended without going through. */
export type RefusalKind = "falha" | "cancelada" | "confirmacao";

type HeldKey = HeldData;

interface Trace {
  action: PendingAction;
  target: CardTarget;
  row: LocalRow | null;
  keys: Map<string, HeldKey>;
  /** False once something else undid part of what this trace holds: the restore then goes field by field. */
  exact: boolean;
}

export interface CardWriteDeps {
  client: QueryClient;
  queue: Pick<CardQueue, "traceWrite" | "enqueueWrite" | "enqueueCardCreate" | "answerOf">;
  caches: Pick<CardCaches, "cancelCardQueries" | "patchCardInCaches" | "announceCard">;
  rows: Pick<LocalCardRows, "putBackRow" | "removeLocalCardRow">;
}

/** The card families every write holds, with the second column family the caches patch. */
const CARD_FAMILIES: QueryKey[] = [...CARD_GROUPS, ["pipelines-cards"]];

const keyText = (key: QueryKey) => hashKey(key);
const targetOf = (ref: CardRef): CardTarget => ({ cardId: ref.id ?? null, cardUuid: ref.uuid ?? null });

/** A card named by either its service id or its uuid. */
export const cardRefOf = (idOrUuid: number | string): CardRef =>
  typeof idOrUuid === "string" && idOrUuid.includes("-") ? { uuid: idOrUuid } : { id: idOrUuid };

const bySeq = (a: Trace, b: Trace) => a.action.seq - b.action.seq;

export class CardWrites {
  private readonly traces = new Map<string, Trace>();
  /** Later actions already put back with the refusal that canceled them. */
  private readonly restored = new Set<string>();
  /** The last write made, settled once its action is queued. */
  private lastQueued: Promise<unknown> = Promise.resolve();

  constructor(private readonly deps: CardWriteDeps) {}

  /** True while this page holds the write that made the action (not a replay after a reload). */
  isLive(actionId: string): boolean {
    return this.traces.has(actionId);
  }

  /**
   * Queues the write after every write made before it. Each write awaits the
   * caches and the local database before its action is queued, and those waits
   * differ: two moves dropped quickly into one column could otherwise be queued
   * in the wrong order, and the second would not wait for the first.
   */
  write(input: CardWriteInput): Promise<CardWriteHandle> {
    return this.inTurn(() => this.queueWrite(input));
  }

  /**
   * Creates a card: the held queries show it at once and the create is queued
   * on its chain, so later writes of the card wait for it. A refusal puts every
   * held query back as it was (a query made for the card goes), together with
   * the later writes the outbox cancels with it.
   */
  create(input: CardCreateInput): Promise<CardWriteHandle> {
    const { after } = input;
    if (!after) return this.inTurn(async () => this.queueCreate(input, await this.showCreate(input)));
    // the writes made meanwhile are not kept waiting: only the queueing waits
    return this.inTurn(() => this.showCreate(input)).then((held) =>
      after.then(
        () => undefined,
        () => undefined,
      ).then(() => this.inTurn(() => this.queueCreate(input, held))),
    );
  }

  /** Runs `step` after every write step asked for before it. */
  private inTurn<T>(step: () => Promise<T>): Promise<T> {
    const queued = this.lastQueued.then(step);
    this.lastQueued = queued.catch(() => undefined);
    return queued;
  }

  /** Holds the create's queries and shows the card in them; answers what is held. */
  private async showCreate(input: CardCreateInput): Promise<Map<string, HeldKey>> {
    const { client } = this.deps;
    checkParent(input.send.parentCardId);
    const keys = input.keys ?? [];
    await Promise.all(keys.map((key) => cancelRefetches(client, key, { exact: true })));
    const held = new Map<string, HeldKey>();
    for (const key of keys) {
      const data = client.getQueryData(key);
      held.set(keyText(key), { key, before: data, after: data });
    }
    input.place?.();
    this.noteAfter(held);
    return held;
  }

  private async queueCreate(input: CardCreateInput, held: Map<string, HeldKey>): Promise<CardWriteHandle> {
    const { queue } = this.deps;
    let action: PendingAction;
    try {
      action = await queue.enqueueCardCreate({ ...input.send });
    } catch (error) {
      // a query rewritten while the create waited its turn is asked for again rather than put back over the rewrite
      for (const entry of held.values()) {
        if (this.deps.client.getQueryData(entry.key) === entry.after) this.putBack(entry.key, entry.before);
        else void this.deps.client.invalidateQueries({ queryKey: entry.key, exact: true });
      }
      throw error;
    }
    this.traces.set(action.id, { action, target: { cardId: null, cardUuid: input.send.uuid }, row: null, keys: held, exact: true });
    const answer = queue.answerOf(action);
    answer.then(
      () => this.traces.delete(action.id),
      () => undefined,
    );
    return { action, answer };
  }

  /** Notes what each held query shows after the change; a query the change left alone is let go. */
  private noteAfter(held: Map<string, HeldKey>): void {
    for (const [text, entry] of held) {
      const after = this.deps.client.getQueryData(entry.key);
      if (after === entry.before) held.delete(text);
      else entry.after = after;
    }
  }

  /** A held query back to its data; one the write itself made goes. */
  private putBack(key: QueryKey, before: unknown): void {
    if (before === undefined) this.deps.client.removeQueries({ queryKey: key, exact: true });
    else this.deps.client.setQueryData(key, before);
  }

  private async queueWrite(input: CardWriteInput): Promise<CardWriteHandle> {
    const { client, caches, queue } = this.deps;
    checkParent(input.send.parentCardId);
    const extra = [...CARD_FAMILIES.slice(CARD_GROUPS.length), ...(input.families ?? []), ...(input.changes ?? []).map(([family]) => family)];
    await caches.cancelCardQueries(extra);
    const patch = input.patch;
    const fields = (card: Card): CardPatch => (typeof patch === "function" ? patch(card) : (patch ?? {}));
    const { target, row, previous } = await queue.traceWrite(input.card, fields as (card: Record<string, unknown>) => Record<string, unknown>, input.deleting === true);

    // held and patched in one step: a restore running between the two would leave a stale copy held
    const hold = holdFamilies(client, [...CARD_GROUPS, ...extra]);
    if (patch !== undefined) caches.patchCardInCaches(target, (card) => ({ ...card, ...fields(card as Card) }));
    for (const change of input.changes ?? []) drawChange(client, change);
    input.place?.();
    const held = changedSince(hold);

    let action: PendingAction;
    try {
      action = await queue.enqueueWrite(input.card, input.send, { ...previous, ...input.previous }, input.deleting ? "delete" : "update");
    } catch (error) {
      // nothing was queued: the change shown is taken back at once
      for (const { key, before } of held.values()) this.putBack(key, before);
      if (row) void this.deps.rows.putBackRow(row);
      throw error;
    }
    this.traces.set(action.id, { action, target, row, keys: held, exact: true });
    const answer = queue.answerOf(action);
    answer.then(
      () => {
        this.traces.delete(action.id);
        for (const queryKey of input.invalidate ?? []) void client.invalidateQueries({ queryKey });
      },
      () => undefined,
    );
    return { action, answer };
  }

  async direct<T>(input: DirectWriteInput<T>): Promise<T> {
    const { client, caches } = this.deps;
    const { patch, cards = [] } = input;
    try {
      return await writeHeld(client, {
        changes: input.changes ?? [],
        families: [...CARD_FAMILIES, ...(input.families ?? [])],
        place: () => {
          if (patch !== undefined) {
            for (const ref of cards) caches.patchCardInCaches(targetOf(ref), (card) => ({ ...card, ...(typeof patch === "function" ? patch(card as Card) : patch) }));
          }
          input.place?.();
        },
        send: input.send,
      });
    } catch (error) {
      for (const ref of cards) caches.announceCard(targetOf(ref));
      throw error;
    }
  }

  /**
   * Puts back what a refused action and the later ones canceled with it
   * changed; answers false when this page holds no trace of it, leaving the
   * field-by-field restore of its previous state to the caller.
   */
  rollback(action: PendingAction, kind: RefusalKind, restoreFields: FieldRestore): boolean {
    if (this.restored.delete(action.id)) return true;
    const own = this.traces.get(action.id);
    const later = [...this.traces.values()].filter((t) => t.action.chainKey === action.chainKey && t.action.seq > action.seq).sort(bySeq);
    if (kind === "confirmacao") {
      // only this action ends: the rest of the chain goes on, holding copies that still show it
      this.traces.delete(action.id);
      for (const t of later) t.exact = false;
      return false;
    }
    const group = own ? [own, ...later] : later;
    if (group.length === 0) return false;
    for (const t of group) {
      this.traces.delete(t.action.id);
      if (t !== own) this.restored.add(t.action.id);
    }
    if (!own || group.some((t) => !t.exact)) {
      for (const t of [...group].reverse()) restoreFields(t.action);
      if (!own) restoreFields(action);
      return true;
    }
    this.restoreExactly(group, restoreFields);
    return true;
  }

  /**
   * Each held key back to its data before the first write; a key something
   * else rewrote meanwhile (another card's change, a fetch) takes the replaced
   * fields back instead, and is refetched where shown.
   */
  private restoreExactly(group: Trace[], restoreFields: FieldRestore): void {
    const { client } = this.deps;
    const texts = new Set(group.flatMap((t) => [...t.keys.keys()]));
    const exact: HeldKey[] = [];
    const diverged: QueryKey[] = [];
    for (const text of texts) {
      const touched = group.map((t) => t.keys.get(text)).filter((h): h is HeldKey => h !== undefined);
      const continuous = touched.every((h, i) => i === 0 || h.before === touched[i - 1]!.after);
      if (continuous && client.getQueryData(touched[0]!.key) === touched[touched.length - 1]!.after) exact.push(touched[0]!);
      else diverged.push(touched[0]!.key);
    }
    if (diverged.length > 0) for (const t of [...group].reverse()) restoreFields(t.action, { row: false });
    for (const held of exact) {
      this.putBack(held.key, held.before);
      // the cache stores its own copy: an earlier write of the chain, refused next, must find it as its own
      const text = keyText(held.key);
      for (const t of this.traces.values()) {
        const earlier = t.keys.get(text);
        if (earlier && earlier.after === held.before) earlier.after = client.getQueryData(held.key);
      }
    }
    for (const queryKey of diverged) void client.invalidateQueries({ queryKey, exact: true });
    const first = group[0]!;
    if (first.row) void this.deps.rows.putBackRow(first.row);
    if (first.action.type === "create") {
      // the later writes may have made the card a row of its own
      if (first.target.cardUuid) void this.deps.rows.removeLocalCardRow(first.target.cardUuid);
      return;
    }
    this.deps.caches.announceCard(first.target);
  }

  // ---- the writes of the card's own fields ---------------------------------------------

  /** Changes a card's fields (payload names of the update op) and sends only those. */
  edit(ref: CardRef, changes: Record<string, unknown>, extras: { mentions?: number[]; cascadeSubtasks?: boolean } = {}, more: Omit<CardWriteInput, "card" | "patch" | "send"> = {}): Promise<CardWriteHandle> {
    const patch: Record<string, unknown> = {};
    for (const [name, value] of Object.entries(changes)) {
      const field = (UPDATE_FIELDS as Record<string, string>)[name];
      if (field) patch[field] = value;
    }
    return this.write({ ...more, card: ref, patch: patch as CardPatch, send: { op: "update", cardId: ref.id ?? ref.uuid, ...changes, ...extras } });
  }

  /** Deletes a card (to the trash, or for good with `destroy`); the answer comes once the service has confirmed it. */
  remove(ref: CardRef, destroy: boolean, more: Omit<CardWriteInput, "card" | "patch" | "send" | "deleting"> = {}): Promise<CardWriteHandle> {
    const cardId = serverIdOf(ref.id) ?? ref.uuid ?? ref.id;
    return this.write({ ...more, card: ref, deleting: true, send: { op: "delete", cardId, destroy, ...(ref.uuid ? { cardUuid: ref.uuid } : {}) } });
  }

  /** Changes a card's status through the finish operation. */
  setStatus(ref: CardRef, status: { date_conclusion: string | null; progress: string | null }, more: Omit<CardWriteInput, "card" | "patch" | "send"> = {}): Promise<CardWriteHandle> {
    return this.write({
      ...more,
      card: ref,
      patch: status,
      send: { op: "status", cardId: ref.id ?? ref.uuid, dateConclusion: status.date_conclusion, progress: status.progress },
    });
  }
}
