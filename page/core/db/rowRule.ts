// The row rule: how service objects are written over the mirror rows of the
// domain tables without losing local changes that are not yet confirmed.
import { generateUuid } from "./uuid";

export type Flag = 0 | 1;

/** Local bookkeeping every domain row carries beside the service's fields. */
export type LocalRowFields = {
  localId: string;
  serverId: number;
  syncedAt: number;
  dirty: Flag;
  deleted: Flag;
  updatedAt: number;
};

/** A service object as it arrives: any fields, with a numeric `id`. */
export type ServerObject = { id: number } & Record<string, unknown>;

export type LocalRow<T extends object = Record<string, unknown>> = T & LocalRowFields;

const LOCAL_FIELDS = ["localId", "serverId", "syncedAt", "dirty", "deleted", "updatedAt"] as const;

export function stripLocalFields<T extends object>(row: T): Omit<T, keyof LocalRowFields> {
  const copy = { ...row } as Record<string, unknown>;
  for (const field of LOCAL_FIELDS) delete copy[field];
  return copy as Omit<T, keyof LocalRowFields>;
}

export function toLocalRow<T extends ServerObject>(obj: T, time: number = Date.now()): LocalRow<T> {
  return { ...obj, localId: generateUuid(), serverId: obj.id, syncedAt: time, updatedAt: time, dirty: 0, deleted: 0 };
}

/** A row with a local change not yet sent, or deleted here: the service's copy does not replace it. */
export const heldLocally = (stored: LocalRow): boolean => stored.dirty === 1 || stored.deleted === 1;

/** The row to write for one service object, or undefined when the stored row must stay as it is. */
export function mergeServerRow<T extends ServerObject>(
  stored: LocalRow | undefined,
  obj: T,
  time: number = Date.now(),
): LocalRow<T> | undefined {
  if (!stored) return toLocalRow(obj, time);
  if (heldLocally(stored)) return undefined;
  return {
    ...stored,
    ...obj,
    localId: stored.localId,
    serverId: obj.id,
    syncedAt: time,
    updatedAt: time,
    dirty: 0,
    deleted: 0,
  } as LocalRow<T>;
}

/** True when writing the object would change the stored row (only the object's fields are compared). */
export function serverRowChanged(stored: LocalRow | undefined, obj: ServerObject): boolean {
  if (!stored) return true;
  const row = stored as Record<string, unknown>;
  for (const [key, value] of Object.entries(obj)) {
    const old = row[key];
    if (old === value) continue;
    if (JSON.stringify(old) === JSON.stringify(value)) continue;
    return true;
  }
  return false;
}

export { serverRowChanged as rowChanged };
