import type { Db } from "../db/database.js";
import { formatDate } from "../dates.js";
import { multiRowInsert } from "./multi-row-insert.js";

export type ChangeOp = "create" | "update" | "delete";

/** Where a change belongs, so a sync can hand each company only its own. */
export interface ChangeScope {
  enterpriseId?: number | null;
  environmentId?: number | null;
}

export interface ChangeRow {
  seq: number;
  entity: string;
  entity_id: number;
  op: ChangeOp;
  payload: unknown;
  enterprise_id: number | null;
  environment_id: number | null;
  created_at: string;
}

/**
 * Appends one change and returns its `seq`, the deployment-wide change number
 * that the mutation's answer carries. Call it inside the mutation's
 * transaction so the data and its log entry land together.
 */
export function recordChange(
  db: Db,
  now: Date,
  entity: string,
  entityId: number,
  op: ChangeOp,
  payload: unknown,
  scope: ChangeScope = {},
): number {
  return changeRecorder(db)(now, entity, entityId, op, payload, scope);
}

const INSERT_CHANGE = `INSERT INTO change_log (entity, entity_id, op, payload, enterprise_id, environment_id, created_at)
       VALUES (?, ?, ?, ?, ?, ?, ?)`;

/** `recordChange` over one prepared statement, for writes that log many changes in a row. */
export function changeRecorder(db: Db) {
  const insert = db.prepare(INSERT_CHANGE);
  return (now: Date, entity: string, entityId: number, op: ChangeOp, payload: unknown, scope: ChangeScope = {}): number =>
    Number(insert.run(entity, entityId, op, JSON.stringify(payload ?? null), scope.enterpriseId ?? null, scope.environmentId ?? null, formatDate(now)).lastInsertRowid);
}

/** One change of a bulk write, as `recordChange` takes it. */
export interface ChangeEntry {
  entity: string;
  entityId: number;
  op: ChangeOp;
  payload: unknown;
  scope?: ChangeScope;
}

/**
 * `recordChange` for bulk writes: many changes at one moment over multi-row
 * statements, numbered in the order given. Call it inside the write's transaction.
 */
export function changeBatchRecorder(db: Db, perStatement: number) {
  const insert = multiRowInsert(db, "INSERT INTO change_log (entity, entity_id, op, payload, enterprise_id, environment_id, created_at)", "(?, ?, ?, ?, ?, ?, ?)", perStatement);
  return (now: Date, entries: readonly ChangeEntry[]): void => {
    const at = formatDate(now);
    const flat: unknown[] = [];
    for (const e of entries) flat.push(e.entity, e.entityId, e.op, JSON.stringify(e.payload ?? null), e.scope?.enterpriseId ?? null, e.scope?.environmentId ?? null, at);
    insert(flat);
  };
}

/** The newest `seq` handed out, 0 before the first change. */
export function currentSeq(db: Db): number {
  const row = db.prepare("SELECT seq FROM sqlite_sequence WHERE name = 'change_log'").get() as { seq: number } | undefined;
  return row?.seq ?? 0;
}

/**
 * The highest `seq` whose history is gone (after a reset to the seed). A sync
 * from a cursor below it cannot be answered incrementally and needs a full
 * reload.
 */
export function seqFloor(db: Db): number {
  const row = db.prepare("SELECT value FROM meta WHERE key = 'seq_floor'").get() as { value: string } | undefined;
  return row ? Number(row.value) : 0;
}

export function setSeqFloor(db: Db, seq: number): void {
  db.prepare("INSERT INTO meta (key, value) VALUES ('seq_floor', ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value").run(String(seq));
}

/** Changes after `afterSeq` (optionally of one company and some entities), oldest first. */
export function changesSince(
  db: Db,
  afterSeq: number,
  filter: { enterpriseId?: number; entities?: string[] } = {},
): ChangeRow[] {
  const where = ["seq > ?"];
  const args: unknown[] = [afterSeq];
  if (filter.enterpriseId !== undefined) {
    where.push("enterprise_id = ?");
    args.push(filter.enterpriseId);
  }
  if (filter.entities?.length) {
    where.push(`entity IN (${filter.entities.map(() => "?").join(", ")})`);
    args.push(...filter.entities);
  }
  const rows = db
    .prepare(`SELECT * FROM change_log WHERE ${where.join(" AND ")} ORDER BY seq`)
    .all(...args) as (Omit<ChangeRow, "payload"> & { payload: string })[];
  return rows.map((r) => ({ ...r, payload: JSON.parse(r.payload) as unknown }));
}
