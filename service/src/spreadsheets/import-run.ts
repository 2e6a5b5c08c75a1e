// Runs an import job after its request was answered: the environment (new or
// chosen), its board columns from the "pipeline" column's values in the
// order they first appear, the new custom fields, then the cards, one
// transaction per batch, each batch logged for the sync and its rows
// announced as progress in steps of 500 once committed.
import { randomUUID } from "node:crypto";
import { setImmediate as nextTurn } from "node:timers/promises";
import type { FastifyInstance } from "fastify";
import { environmentById, pipelinesOf, toWireEnvironment } from "../models/boards.js";
import { inputById, inputsOfEnvironments, insertInput, insertOption, optionsOf } from "../models/custom-fields.js";
import { insertOwnedEnvironment } from "../models/environment-operations.js";
import { insertPagePipeline, nextPipelineSort } from "../models/pipelines.js";
import {
  importBatchWriter,
  jobById,
  updateJob,
  type ImportedCard,
  type ImportedFieldValue,
  type ImportedPivot,
  type ImportedValue,
  type SpreadsheetJobRow,
} from "../models/spreadsheet-jobs.js";
import { changeBatchRecorder, type ChangeEntry } from "../models/changes.js";
import { formatDate } from "../dates.js";
import { announceEnvironment } from "../routes/environment-events.js";
import { readDay, readMinorUnits, readNumber, readPriority } from "./cell-values.js";
import { csvShapeOf } from "./preview.js";
import { recordParser } from "./csv-read.js";
import { foldHeader, NEW_FIELD_TYPES, type NewFieldKey, type StandardField } from "./mapping.js";
import { announceJob } from "./job-events.js";
import { jobGateOf } from "./job-gate.js";

/**
 * Rows written per transaction. Each commit rewrites the scattered pages of
 * the cards' uuid index, so commits of 2,000 rows cost half what four of 500
 * do (100,000 rows: 1.1 s of commits against 2.3 s), while one batch still
 * holds the service for only about a tenth of a second.
 */
export const BATCH_ROWS = 2000;
/** Rows between two progress announcements: a commit's rows are told in steps of this many. */
export const PROGRESS_ROWS = 500;
/** The column that takes cards whose board-column cell is empty, or all cards when no column was named. */
const DEFAULT_COLUMN = "Importados";

export type PlannedColumn =
  | { index: number; kind: "standard"; target: StandardField }
  | { index: number; kind: "new_field"; target: NewFieldKey; label: string; currency_code?: string; country_code?: string }
  | { index: number; kind: "existing_field"; input_id: number; currency_code?: string; country_code?: string };

export interface ImportPlan {
  environment: { id: number } | { name: string; emoji: string; color: string; folder_id: number | null };
  skip_rows: number;
  /** data rows the preview counted under the headers */
  total_rows: number;
  columns: PlannedColumn[];
  /** position of the column whose values name the board columns */
  pipeline_index: number | null;
}

interface FieldReader {
  inputId: number;
  index: number;
  read(text: string): ImportedValue | null;
}

/** Rows bound into one INSERT statement: within SQLite's variable limit at the widest row (cards, 15 values). */
export const ROWS_PER_STATEMENT = 100;

export async function runImport(app: FastifyInstance, jobId: number, rowsPerStatement = ROWS_PER_STATEMENT): Promise<void> {
  const { db, clock, storage } = app.services;
  const stamp = () => formatDate(clock.now());
  const job = jobById(db, jobId)!;
  const plan = JSON.parse(job.options) as ImportPlan;
  const progress = (change: Parameters<typeof updateJob>[2]) => {
    updateJob(db, jobId, change, stamp());
    announceJob(app, jobById(db, jobId)!);
  };
  const gate = jobGateOf(app.services);
  try {
    await gate.pass();
    const path = job.upload_path!;
    const shape = await csvShapeOf(storage.objects, path);
    const environmentId = prepareEnvironment(app, job, plan);
    progress({ status: "processing", processed_rows: 0, total_rows: plan.total_rows, environment_id: environmentId });

    const scope = { enterpriseId: job.enterprise_id, environmentId };
    const companyScope = { enterpriseId: job.enterprise_id };
    const columns = columnFinder(app, job, environmentId);
    const fields = fieldReaders(app, job, environmentId, plan);
    // where each standard field is read from (-1: nowhere); a field named twice is read from its last column
    const standardAt = new Map(plan.columns.flatMap((c) => (c.kind === "standard" ? [[c.target, c.index] as const] : [])));
    const at = (field: StandardField) => standardAt.get(field) ?? -1;
    const titleAt = at("title");
    const descriptionAt = at("description");
    const priorityAt = at("priority");
    const dueAt = at("due_date");
    const emailAt = at("email");
    const phoneAt = at("phone");
    const pipelineAt = plan.pipeline_index ?? -1;
    const cell = (row: readonly string[], index: number) => (index < 0 ? "" : (row[index] ?? "").trim());
    const sorts = new Map<number, number>();
    let pastHeaders = false;
    let batch: string[][] = [];
    let processed = 0;
    const writer = importBatchWriter(db, rowsPerStatement);
    const log = changeBatchRecorder(db, rowsPerStatement);
    const flush = () => {
      const now = clock.now();
      const stamped = formatDate(now);
      const before = processed;
      const after = processed + batch.length;
      db.transaction(() => {
        const ids = writer.nextIds();
        // random uuids handed out in their own order: the uuid index then takes the batch in one
        // sweep from its start to its end rather than in jumps all over it (a third of the cards' insert time)
        const uuids = Array.from(batch, () => randomUUID()).sort();
        const cards: ImportedCard[] = [];
        const pivots: ImportedPivot[] = [];
        const values: ImportedFieldValue[] = [];
        const changes: ChangeEntry[] = [];
        for (const row of batch) {
          const pipelineId = columns(cell(row, pipelineAt), stamped, changes);
          const sort = sorts.get(pipelineId) ?? 0;
          sorts.set(pipelineId, sort + 1);
          const day = readDay(cell(row, dueAt));
          const cardId = ids.card + cards.length;
          const pivotId = ids.pivot + pivots.length;
          cards.push({
            id: cardId,
            uuid: uuids[cards.length]!,
            enterprise_id: job.enterprise_id,
            user_id: job.user_id,
            title: (cell(row, titleAt) || "Sem título").slice(0, 255),
            description: cell(row, descriptionAt),
            priority: readPriority(cell(row, priorityAt)),
            due_date: day ? `${day} 00:00:00` : null,
            date: day,
            email: cell(row, emailAt).slice(0, 255),
            phone: cell(row, phoneAt).slice(0, 50),
            sort,
          });
          pivots.push({ id: pivotId, card_id: cardId, pipeline_id: pipelineId, environment_id: environmentId, sort });
          for (const field of fields) {
            const text = cell(row, field.index);
            const value = text === "" ? null : field.read(text);
            if (value) values.push({ ...value, card_id: cardId, input_card_id: field.inputId });
          }
          changes.push(
            { entity: "cards", entityId: cardId, op: "create", payload: { id: cardId, changed_by: job.user_id, fields: [] }, scope: companyScope },
            { entity: "card_pivots", entityId: pivotId, op: "create", payload: { id: pivotId }, scope },
          );
        }
        writer.cards(cards, stamped);
        writer.pivots(pivots);
        writer.values(values, stamped);
        log(now, changes);
        updateJob(db, jobId, { status: "processing", processed_rows: after }, stamped);
      })();
      processed = after;
      batch = [];
      // the commit's rows told in steps, its own count last
      const done = jobById(db, jobId)!;
      for (let told = before - (before % PROGRESS_ROWS) + PROGRESS_ROWS; told < after; told += PROGRESS_ROWS) announceJob(app, { ...done, processed_rows: told });
      announceJob(app, done);
    };
    for await (const record of storage.objects.readObject(path).pipe(recordParser(shape, plan.skip_rows)) as AsyncIterable<string[]>) {
      if (!pastHeaders) {
        pastHeaders = true;
        continue;
      }
      if (record.every((cell) => cell.trim() === "")) continue;
      // read by the header's positions, a short record's missing cells as empty
      batch.push(record);
      if (batch.length === BATCH_ROWS) {
        flush();
        await (processed === BATCH_ROWS ? gate.pass() : nextTurn());
      }
    }
    if (batch.length > 0) flush();
    progress({ status: "done", processed_rows: processed, finished_at: stamp() });
  } catch (error) {
    app.log.error({ err: error, job: job.uuid }, "spreadsheet import failed");
    progress({ status: "failed", error_message: "Não foi possível importar a planilha.", finished_at: stamp() });
  } finally {
    storage.objects.removeObject(job.upload_path!);
  }
}

/** The environment the cards go into: the chosen one, or a new one made now and announced. */
function prepareEnvironment(app: FastifyInstance, job: SpreadsheetJobRow, plan: ImportPlan): number {
  if ("id" in plan.environment) return plan.environment.id;
  const { db, clock } = app.services;
  const at = formatDate(clock.now());
  const target = plan.environment;
  const id = db.transaction(() => {
    const id = insertOwnedEnvironment(db, at, {
      enterpriseId: job.enterprise_id,
      name: target.name,
      photo: target.emoji,
      color: target.color,
      permission: "public",
      folderId: target.folder_id,
      ownerId: job.user_id,
    });
    app.services.recordChange("environments", id, "create", { id }, { enterpriseId: job.enterprise_id, environmentId: id });
    return id;
  })();
  const env = environmentById(db, id)!;
  announceEnvironment(app, env, "environment.created", { environment: toWireEnvironment(env, null) });
  return id;
}

/** The board column of a value, matched by name and made the first time the value appears, its change logged with the batch's. */
function columnFinder(app: FastifyInstance, job: SpreadsheetJobRow, environmentId: number) {
  const { db } = app.services;
  const byName = new Map(pipelinesOf(db, environmentId).map((p) => [foldHeader(p.name), p.id]));
  let next = nextPipelineSort(db, environmentId);
  const seen = new Map<string, number>();
  return (value: string, at: string, changes: ChangeEntry[]): number => {
    const known = seen.get(value);
    if (known !== undefined) return known;
    const id = find(value, at, changes);
    seen.set(value, id);
    return id;
  };
  function find(value: string, at: string, changes: ChangeEntry[]): number {
    const name = value === "" ? DEFAULT_COLUMN : value.slice(0, 100);
    const key = value === "" && byName.size > 0 ? [...byName.keys()][0]! : foldHeader(name);
    const known = byName.get(key);
    if (known !== undefined) return known;
    const id = insertPagePipeline(db, { uuid: randomUUID(), environmentId, name, color: null, photo: null, hide: 0, sort: next, stamp: at });
    next += 1;
    byName.set(key, id);
    changes.push({ entity: "pipelines", entityId: id, op: "create", payload: { id }, scope: { enterpriseId: job.enterprise_id, environmentId } });
    return id;
  }
}

/** Readers of the custom-field columns; the new fields are made here, before any card. */
function fieldReaders(app: FastifyInstance, job: SpreadsheetJobRow, environmentId: number, plan: ImportPlan): FieldReader[] {
  const { db, clock } = app.services;
  const at = formatDate(clock.now());
  let sort = inputsOfEnvironments(db, [environmentId]).length;
  const readers: FieldReader[] = [];
  for (const column of plan.columns) {
    if (column.kind === "standard") continue;
    let inputId: number;
    if (column.kind === "new_field") {
      inputId = insertInput(db, {
        environment_id: environmentId,
        enterprise_id: job.enterprise_id,
        name: column.label.slice(0, 100),
        type: NEW_FIELD_TYPES[column.target].type,
        sort: sort++,
        hide: 0,
        view_option: "BOTH",
        relation_environment_id: null,
        color: null,
        created_at: at,
        updated_at: at,
      });
    } else inputId = column.input_id;
    const input = inputById(db, inputId)!;
    readers.push({ inputId, index: column.index, read: valueReader(app, input.id, input.type, column) });
  }
  return readers;
}

/** The value a cell's text gives the field, or null when it reads as none; a select's new option is made on first sight. */
function valueReader(app: FastifyInstance, inputId: number, type: string, column: Exclude<PlannedColumn, { kind: "standard" }>): (text: string) => ImportedValue | null {
  const { db } = app.services;
  const value = (content: string, extra: Partial<ImportedValue> = {}): ImportedValue => ({ content, option_select_id: null, currency_code: null, country_code: null, ...extra });
  switch (type) {
    case "number":
      return (text) => {
        const number = readNumber(text);
        return number === null ? null : value(String(number));
      };
    case "currency": {
      const currency = column.currency_code ?? "BRL";
      const country = column.country_code ?? "br";
      return (text) => {
        const minor = readMinorUnits(text, currency);
        return minor === null ? null : value(minor, { currency_code: currency, country_code: country });
      };
    }
    case "date":
    case "datetime-local":
      return (text) => {
        const day = readDay(text);
        if (!day) return null;
        const [y, m, d] = day.split("-");
        return value(type === "date" ? `${d}/${m}/${y}` : `${day}T00:00`);
      };
    case "select": {
      const options = new Map(optionsOf(db, inputId).map((o) => [foldHeader(o.content), o.id]));
      return (text) => {
        const key = foldHeader(text);
        let option = options.get(key);
        if (option === undefined) {
          option = insertOption(db, inputId, text.slice(0, 100), "#64748b");
          options.set(key, option);
        }
        return value("null", { option_select_id: option });
      };
    }
    default:
      return (text) => value(text.slice(0, 5000));
  }
}
