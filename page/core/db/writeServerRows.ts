import type { Table } from "dexie";
import { heldLocally, mergeServerRow, serverRowChanged, type LocalRow, type ServerObject } from "./rowRule";
import { localDb, type DomainTableName, type LocalDatabase } from "./localDb";
import { localWritesAllowed } from "./session";

/** Objects read and written together by the row rule; large answers go in several overlapping chunks. */
const APPLY_CHUNK = 2_000;

export interface ApplyCounts {
  written: number;
  skippedDirty: number;
}

/**
 * Stored rows of a table whose serverId is among `ids`, keyed by serverId.
 * Server ids are integers, so when they are dense one range read (a single
 * getAll) replaces the per-key index walk of anyOf.
 */
export async function readByServerIds(table: Table<LocalRow, string>, ids: number[]): Promise<Map<number, LocalRow>> {
  const found = new Map<number, LocalRow>();
  if (ids.length === 0) return found;
  let min = Infinity;
  let max = -Infinity;
  for (const id of ids) {
    if (id < min) min = id;
    if (id > max) max = id;
  }
  const wanted = new Set(ids);
  const dense = Number.isInteger(min) && Number.isInteger(max) && max - min + 1 <= ids.length * 4;
  const rows = dense
    ? await table.where("serverId").between(min, max, true, true).toArray()
    : await table.where("serverId").anyOf(ids).toArray();
  for (const row of rows) if (wanted.has(row.serverId)) found.set(row.serverId, row);
  return found;
}

/**
 * The row rule over one batch, inside the caller's read-write transaction on
 * the table: dirty or deleted rows are left alone, unchanged rows not rewritten.
 */
export async function applyServerRows(
  table: Table<LocalRow, string>,
  objects: readonly ServerObject[],
  time: number,
): Promise<ApplyCounts> {
  const counts: ApplyCounts = { written: 0, skippedDirty: 0 };
  if (objects.length === 0) return counts;
  // Every chunk's read is asked for at once and each chunk's write as soon as
  // its read is in, so merging one chunk overlaps the database's work on the next.
  const sorted = [...objects].sort((a, b) => a.id - b.id);
  const chunks: ServerObject[][] = [];
  for (let i = 0; i < sorted.length; i += APPLY_CHUNK) chunks.push(sorted.slice(i, i + APPLY_CHUNK));
  const reads = chunks.map((chunk) =>
    readByServerIds(
      table,
      chunk.map((o) => o.id),
    ),
  );
  const writes: Promise<unknown>[] = [];
  for (const [i, chunk] of chunks.entries()) {
    const stored = await reads[i]!;
    const kept: LocalRow[] = [];
    for (const obj of chunk) {
      const row = stored.get(obj.id);
      if (row && heldLocally(row)) {
        counts.skippedDirty++;
        continue;
      }
      // an unchanged row is neither copied nor rewritten
      if (row && !serverRowChanged(row, obj)) continue;
      kept.push(mergeServerRow(row, obj, time)!);
    }
    if (kept.length > 0) writes.push(table.bulkPut(kept));
    counts.written += kept.length;
  }
  await Promise.all(writes);
  return counts;
}

/** Applies the row rule to a batch of service objects of one domain table, in one transaction. */
export async function writeServerRows(
  tableName: DomainTableName,
  objects: readonly ServerObject[],
  time: number = Date.now(),
  db: LocalDatabase = localDb,
): Promise<void> {
  if (objects.length === 0) return;
  const table = db.domainTable(tableName);
  await db.transaction("rw", table, async () => {
    // checked inside the transaction: it runs after a sign-out's clear that began first
    if (localWritesAllowed()) await applyServerRows(table, objects, time);
  });
}
