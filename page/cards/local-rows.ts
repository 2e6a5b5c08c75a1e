// The card's local rows: the list form in `cards`, its placements in
// `cardPivots`, the whole details answer in `cardDetails`. Local edits mark a
// row dirty in the same write, so the sync never overwrites a change the
// service has not confirmed.
import type { Table } from "dexie";
import {
  pivotRowOf,
  stripLocalFields,
  writeServerRows,
  type LocalDatabase,
  type LocalRow,
  type ServerObject,
} from "../core/db";
import { serverIdOf, type CardDetails } from "./card-record";

type Obj = Record<string, unknown>;

export class LocalCardRows {
  constructor(
    readonly db: LocalDatabase,
    private readonly now: () => number = Date.now,
  ) {}

  /** The row of a card by server id, else by uuid; inside the caller's transaction when there is one. */
  private async find(table: Table<LocalRow, string>, serverId: unknown, uuid?: unknown): Promise<LocalRow | undefined> {
    const id = serverIdOf(serverId);
    if (id !== undefined) {
      const row = await table.where("serverId").equals(id).first();
      if (row) return row;
    }
    return typeof uuid === "string" && uuid !== "" ? table.where("uuid").equals(uuid).first() : undefined;
  }

  /**
   * Writes the changed fields over the card's row, marked dirty; answers the
   * row as it was (without bookkeeping), or null when there is none.
   */
  async patchLocalCardRow(serverId: unknown, fields: Obj, uuid?: string): Promise<Obj | null> {
    return (await this.patchRow(serverId, fields, uuid)).previous;
  }

  /** As patchLocalCardRow, also telling whether the row already held unconfirmed changes. */
  async patchRow(serverId: unknown, fields: Obj, uuid?: string): Promise<{ previous: Obj | null; wasDirty: boolean }> {
    return this.rewriteTracked(serverId, uuid, (row) => ({ ...row, ...fields, dirty: 1, updatedAt: this.now() }));
  }

  /**
   * Writes the fields computed from the card's row over it, marked dirty;
   * answers the row as it was (whole, bookkeeping included) and the fields written.
   */
  async patchRowWith(serverId: unknown, uuid: string | undefined, fields: (row: Obj) => Obj): Promise<{ row: LocalRow | null; fields: Obj | null }> {
    try {
      const table = this.db.cards;
      return await this.db.transaction("rw", table, async () => {
        const row = await this.find(table, serverId, uuid);
        if (!row) return { row: null, fields: null };
        const written = fields(stripLocalFields(row) as Obj);
        await table.put({ ...row, ...written, dirty: 1, updatedAt: this.now() });
        return { row, fields: written };
      });
    } catch {
      return { row: null, fields: null };
    }
  }

  /** Puts a row back as it was before a refused write, its chain having nothing open any more. */
  async putBackRow(row: LocalRow): Promise<void> {
    try {
      await this.db.cards.put({ ...row, dirty: 0, updatedAt: this.now() });
    } catch {
      // the next sync brings the service's state
    }
  }

  private async rewriteTracked(
    serverId: unknown,
    uuid: string | undefined,
    change: (row: LocalRow) => LocalRow,
  ): Promise<{ previous: Obj | null; wasDirty: boolean }> {
    try {
      const table = this.db.cards;
      return await this.db.transaction("rw", table, async () => {
        const row = await this.find(table, serverId, uuid);
        if (!row) return { previous: null, wasDirty: false };
        await table.put(change(row));
        return { previous: stripLocalFields(row) as Obj, wasDirty: row.dirty === 1 };
      });
    } catch {
      return { previous: null, wasDirty: false };
    }
  }

  /** Puts a refused change's earlier fields back, unmarked. */
  async restoreLocalCardRow(serverId: unknown, uuid: unknown, previous: Obj): Promise<void> {
    try {
      const table = this.db.cards;
      await this.db.transaction("rw", table, async () => {
        const row = await this.find(table, serverId, uuid);
        if (!row) return;
        const { localId, serverId: kept } = row;
        await table.put({ ...row, ...previous, localId, serverId: kept, dirty: 0, deleted: 0, updatedAt: this.now() });
      });
    } catch {
      // the next sync brings the service's state
    }
  }

  /** Drops the row a refused create stood for. */
  async removeLocalCardRow(uuid: string): Promise<void> {
    try {
      await this.db.cards.where("uuid").equals(uuid).delete();
    } catch {
      // nothing stored, or the table is unavailable: the next sync corrects it
    }
  }

  /** Writes a card the service answered (bare or as a column entry) and its placement, through the row rule. */
  async storeServerCard(answer: unknown, context: { pipelineId?: number; environmentId?: number } = {}): Promise<void> {
    await this.storeServerCards([{ answer, context }]);
  }

  /** Several answered cards and their placements, in one write of each table (a burst of pushed cards). */
  async storeServerCards(items: readonly { answer: unknown; context?: { pipelineId?: number; environmentId?: number } }[]): Promise<void> {
    // one object per row, the last one given: the row rule makes a new row for each unknown id it is handed
    const cards = new Map<number, ServerObject>();
    const pivots = new Map<number, ServerObject>();
    for (const { answer, context = {} } of items) {
      const entry = (answer ?? {}) as Obj;
      const card = (typeof entry.card === "object" && entry.card !== null ? entry.card : entry) as Obj;
      const id = serverIdOf(card.id);
      if (id === undefined) continue;
      cards.set(id, card as ServerObject);
      const pivot = pivotRowOf(entry, context);
      const pivotId = pivot ? serverIdOf(pivot.id) : undefined;
      if (pivot && pivotId !== undefined) pivots.set(pivotId, pivot);
    }
    if (cards.size === 0) return;
    try {
      await writeServerRows("cards", [...cards.values()], this.now(), this.db);
      if (pivots.size > 0) await writeServerRows("cardPivots", [...pivots.values()], this.now(), this.db);
    } catch {
      // a failed write-back only means the next load shows the service's copy
    }
  }

  /** Stores a details answer when its card has both an id and a uuid. */
  async storeCardDetails(details: CardDetails): Promise<void> {
    const id = serverIdOf(details.card.id);
    const uuid = details.card.uuid;
    if (id === undefined || typeof uuid !== "string" || uuid === "") return;
    try {
      await writeServerRows("cardDetails", [{ id, uuid, payload: details }], this.now(), this.db);
    } catch {
      // the details are still shown from the answer
    }
  }

  /** A card's list-form row by uuid, local fields stripped, unless marked deleted. */
  async readCardRow(uuid: string): Promise<Obj | undefined> {
    const row = await this.db.cards.where("uuid").equals(uuid).first();
    return row && row.deleted !== 1 ? (stripLocalFields(row) as Obj) : undefined;
  }

  /** The stored details of a card, unless marked deleted. */
  async readCardDetails(uuid: string): Promise<unknown> {
    const row = await this.db.cardDetails.where("uuid").equals(uuid).first();
    return row && row.deleted !== 1 ? row.payload : undefined;
  }
}
