import type { Db } from "../db/database.js";
import { multiRowInsert } from "./multi-row-insert.js";

export type SpreadsheetJobType = "import" | "export";
export type SpreadsheetJobStatus = "preview" | "pending" | "processing" | "done" | "failed";

export interface SpreadsheetUploadRow {
  id: number;
  token: string;
  enterprise_id: number;
  user_id: number;
  path: string;
  filename: string;
  size_bytes: number;
  skip_rows: number;
  /** JSON list of the headers the preview answered */
  headers: string;
  /** data rows under the headers */
  total_rows: number;
  expires_at: string;
  created_at: string;
}

export interface SpreadsheetJobRow {
  id: number;
  uuid: string;
  enterprise_id: number;
  user_id: number;
  type: SpreadsheetJobType;
  status: SpreadsheetJobStatus;
  filename: string;
  environment_id: number | null;
  options: string;
  upload_path: string | null;
  file_path: string | null;
  processed_rows: number;
  total_rows: number | null;
  error_message: string | null;
  finished_at: string | null;
  created_at: string;
  updated_at: string;
}

// ---- uploads waiting for their import ------------------------------------------------------

export function insertUpload(db: Db, row: Omit<SpreadsheetUploadRow, "id">): void {
  db.prepare(
    `INSERT INTO spreadsheet_uploads (token, enterprise_id, user_id, path, filename, size_bytes, skip_rows, headers, total_rows, expires_at, created_at)
     VALUES (@token, @enterprise_id, @user_id, @path, @filename, @size_bytes, @skip_rows, @headers, @total_rows, @expires_at, @created_at)`,
  ).run(row);
}

/** A live upload of this person in this company; someone else's token, or an expired one, is no token. */
export function uploadOf(db: Db, token: string, enterpriseId: number, userId: number, now: string): SpreadsheetUploadRow | undefined {
  return db
    .prepare("SELECT * FROM spreadsheet_uploads WHERE token = ? AND enterprise_id = ? AND user_id = ? AND expires_at > ?")
    .get(token, enterpriseId, userId, now) as SpreadsheetUploadRow | undefined;
}

/** Forgets an upload; its file now belongs to the job that took it. */
export function forgetUpload(db: Db, id: number): void {
  db.prepare("DELETE FROM spreadsheet_uploads WHERE id = ?").run(id);
}

/** Takes the expired uploads off the list and answers their files. */
export function takeExpiredUploads(db: Db, now: string): string[] {
  return db.transaction(() => {
    const paths = db.prepare("SELECT path FROM spreadsheet_uploads WHERE expires_at <= ?").pluck().all(now) as string[];
    db.prepare("DELETE FROM spreadsheet_uploads WHERE expires_at <= ?").run(now);
    return paths;
  })();
}

// ---- jobs ------------------------------------------------------------------------------------

export interface NewJob {
  uuid: string;
  enterprise_id: number;
  user_id: number;
  type: SpreadsheetJobType;
  filename: string;
  environment_id: number | null;
  options: string;
  upload_path: string | null;
  stamp: string;
}

export function insertJob(db: Db, job: NewJob): number {
  return Number(
    db
      .prepare(
        `INSERT INTO spreadsheet_jobs (uuid, enterprise_id, user_id, type, status, filename, environment_id, options, upload_path, created_at, updated_at)
         VALUES (@uuid, @enterprise_id, @user_id, @type, 'pending', @filename, @environment_id, @options, @upload_path, @stamp, @stamp)`,
      )
      .run(job).lastInsertRowid,
  );
}

export function jobById(db: Db, id: number): SpreadsheetJobRow | undefined {
  return db.prepare("SELECT * FROM spreadsheet_jobs WHERE id = ?").get(id) as SpreadsheetJobRow | undefined;
}

/** A job of the company by its uuid; another company's job is no job. */
export function jobOfCompany(db: Db, uuid: string, enterpriseId: number): SpreadsheetJobRow | undefined {
  return db.prepare("SELECT * FROM spreadsheet_jobs WHERE uuid = ? AND enterprise_id = ?").get(uuid, enterpriseId) as SpreadsheetJobRow | undefined;
}

/** The company's jobs, newest first. */
export function jobsOfCompany(db: Db, enterpriseId: number, type: SpreadsheetJobType | undefined, limit: number): SpreadsheetJobRow[] {
  const byType = type ? " AND type = ?" : "";
  return db
    .prepare(`SELECT * FROM spreadsheet_jobs WHERE enterprise_id = ?${byType} ORDER BY created_at DESC, id DESC LIMIT ?`)
    .all(...(type ? [enterpriseId, type, limit] : [enterpriseId, limit])) as SpreadsheetJobRow[];
}

export interface JobProgress {
  status: SpreadsheetJobStatus;
  processed_rows?: number;
  total_rows?: number | null;
  environment_id?: number | null;
  file_path?: string | null;
  error_message?: string | null;
  finished_at?: string | null;
}

export function updateJob(db: Db, id: number, change: JobProgress, stamp: string): void {
  const columns = Object.keys(change) as (keyof JobProgress)[];
  db.prepare(`UPDATE spreadsheet_jobs SET ${columns.map((c) => `${c} = @${c}`).join(", ")}, updated_at = @stamp WHERE id = @id`).run({ ...change, stamp, id });
}

export function deleteJob(db: Db, id: number): void {
  db.prepare("DELETE FROM spreadsheet_jobs WHERE id = ?").run(id);
}

/** Finished exports made before the moment, whose files go. */
export function exportsFinishedBefore(db: Db, stamp: string): SpreadsheetJobRow[] {
  return db
    .prepare("SELECT * FROM spreadsheet_jobs WHERE type = 'export' AND file_path IS NOT NULL AND created_at < ?")
    .all(stamp) as SpreadsheetJobRow[];
}

/** Jobs left half done by a stopped service; they are failed at start. */
export function failUnfinishedJobs(db: Db, message: string, stamp: string): number {
  return db
    .prepare("UPDATE spreadsheet_jobs SET status = 'failed', error_message = ?, finished_at = ?, updated_at = ? WHERE status IN ('pending', 'processing')")
    .run(message, stamp, stamp).changes;
}

// ---- rows of an import -------------------------------------------------------------------------

export interface ImportedCard {
  id: number;
  uuid: string;
  enterprise_id: number;
  user_id: number;
  title: string;
  description: string;
  priority: string | null;
  due_date: string | null;
  date: string | null;
  email: string;
  phone: string;
  sort: number;
}

export interface ImportedPivot {
  id: number;
  card_id: number;
  pipeline_id: number;
  environment_id: number;
  sort: number;
}

export interface ImportedValue {
  content: string;
  option_select_id: number | null;
  currency_code: string | null;
  country_code: string | null;
}

export interface ImportedFieldValue extends ImportedValue {
  card_id: number;
  input_card_id: number;
}

/**
 * The writes of an import's batch of rows over statements prepared once per
 * job, `perStatement` rows each: the new cards, their links into their
 * columns, and their field values, each kind in the order given. Cards and
 * links carry the ids they get, read with `nextIds` inside the same
 * transaction, so the rest of the batch can point at them before they exist.
 */
export function importBatchWriter(db: Db, perStatement: number) {
  const cards = multiRowInsert(
    db,
    "INSERT INTO cards (id, uuid, enterprise_id, user_id, title, description, priority, due_date, date, email, phone, sort, status_changed_at, created_at, updated_at)",
    "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
    perStatement,
  );
  const pivots = multiRowInsert(db, "INSERT INTO card_pivots (id, card_id, pipeline_id, environment_id, sort_card, default_environment)", "(?, ?, ?, ?, ?, 1)", perStatement);
  const values = multiRowInsert(
    db,
    "INSERT INTO content_inputs (card_id, input_card_id, content, option_select_id, currency_code, country_code, created_at, updated_at)",
    "(?, ?, ?, ?, ?, ?, ?, ?)",
    perStatement,
  );
  // one past the highest id is the id SQLite itself gives a new row
  const next = db.prepare("SELECT (SELECT coalesce(max(id), 0) + 1 FROM cards) AS card, (SELECT coalesce(max(id), 0) + 1 FROM card_pivots) AS pivot");
  return {
    nextIds: () => next.get() as { card: number; pivot: number },
    cards: (rows: readonly ImportedCard[], stamp: string): void => {
      const flat: unknown[] = [];
      for (const c of rows) flat.push(c.id, c.uuid, c.enterprise_id, c.user_id, c.title, c.description, c.priority, c.due_date, c.date, c.email, c.phone, c.sort, stamp, stamp, stamp);
      cards(flat);
    },
    pivots: (rows: readonly ImportedPivot[]): void => {
      const flat: unknown[] = [];
      for (const p of rows) flat.push(p.id, p.card_id, p.pipeline_id, p.environment_id, p.sort);
      pivots(flat);
    },
    values: (rows: readonly ImportedFieldValue[], stamp: string): void => {
      const flat: unknown[] = [];
      for (const v of rows) flat.push(v.card_id, v.input_card_id, v.content, v.option_select_id, v.currency_code, v.country_code, stamp, stamp);
      values(flat);
    },
  };
}
