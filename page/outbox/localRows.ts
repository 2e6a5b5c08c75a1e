// The local mirror row an action is about. An entity id is the object's
// server id as text, or the page-made uuid of an object the service has not
// confirmed yet; either finds the row.
import type { Collection, Table } from "dexie";
import type { LocalDatabase, LocalRow } from "../core/db";
import type { OutboxResource, PendingAction } from "./types";

export function localTableOf(db: LocalDatabase, resource: OutboxResource | undefined): Table<LocalRow, string> | undefined {
  const name = resource?.table;
  if (!name || !db.tables.some((t) => t.name === name)) return undefined;
  return db.table<LocalRow, string>(name);
}

/** The rows of `table` the entity id names: by server id when it is one, else by uuid. */
export function rowsOfEntity(table: Table<LocalRow, string>, entityId: string): Collection<LocalRow, string> {
  const serverId = entityId.trim() === "" ? NaN : Number(entityId);
  if (Number.isFinite(serverId)) return table.where("serverId").equals(serverId);
  if (table.schema.idxByName.uuid) return table.where("uuid").equals(entityId);
  return table.filter((row) => row.uuid === entityId);
}

/** Clears the row's dirty mark; called inside a write over `table` once the chain has nothing open. */
export async function clearDirtyMark(table: Table<LocalRow, string>, action: PendingAction): Promise<void> {
  await rowsOfEntity(table, action.entityId).modify((row) => {
    if (row.dirty === 1) row.dirty = 0;
  });
}

/**
 * Undoes the action's local change inside a write over `table`: a refused
 * create loses its row; anything else gets its previous state back, keeping
 * the row's own ids and dropping its marks.
 */
export async function rollbackLocalRow(table: Table<LocalRow, string>, action: PendingAction, time: number): Promise<void> {
  const rows = rowsOfEntity(table, action.entityId);
  if (action.type === "create") {
    await rows.delete();
    return;
  }
  const previous = action.previousState;
  if (!previous) return;
  await rows.modify((row) => {
    const { localId, serverId } = row;
    Object.assign(row, previous, { localId, serverId, dirty: 0, deleted: 0, updatedAt: time });
  });
}
