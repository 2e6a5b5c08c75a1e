// Runs an import job after its request was answered: the environment (new or
// chosen), its board columns from the "pipeline" column's values in the
// order they first appear, the new custom fields, then the cards, one
// transaction per batch, each batch logged for the sync and announced as
// progress.
import { randomUUID } from "node:crypto";
import { finished } from "node:stream/promises";
import { setImmediate as nextTurn } from "node:timers/promises";
import type { FastifyInstance } from "fastify";
import { environmentById, pipelinesOf, toWireEnvironment } from "../models/boards.js";
import { inputById, inputsOfEnvironments, insertInput, insertOption, optionsOf } from "../models/custom-fields.js";
import { insertOwnedEnvironment } from "../models/environment-operations.js";
import { insertPagePipeline, nextPipelineSort } from "../models/pipelines.js";
import { importRowWriter, jobById, updateJob, type ImportedValue, type SpreadsheetJobRow } from "../models/spreadsheet-jobs.js";
import { changeRecorder } from "../models/changes.js";
import { formatDate } from "../dates.js";
import { announceEnvironment } from "../routes/environment-events.js";
import { readDay, readMinorUnits, readNumber, readPriority } from "./cell-values.js";
import { csvShapeOf } from "./preview.js";
import { fitRow, recordParser } from "./csv-read.js";
import { foldHeader, NEW_FIELD_TYPES, type NewFieldKey, type StandardField } from "./mapping.js";
import { announceJob } from "./job-events.js";
import { jobGateOf } from "./job-gate.js";

/** Rows written per transaction, and how often progress is announced. */
export const BATCH_ROWS = 500;
/** The column that takes cards whose board-column cell is empty, or all cards when no column was named. */
const DEFAULT_COLUMN = "Importados";

export type PlannedColumn =
  | { index: number; kind: "standard"; target: StandardField }
  | { index: number; kind: "new_field"; target: NewFieldKey; label: string; currency_code?: string; country_code?: string }
  | { index: number; kind: "existing_field"; input_id: number; currency_code?: string; country_code?: string };

export interface ImportPlan {
  environment: { id: number } | { name: string; emoji: string; color: string; folder_id: number | null };
  skip_rows: number;
  columns: PlannedColumn[];
  /** position of the column whose values name the board columns */
  pipeline_index: number | null;
}

interface FieldWriter {
  inputId: number;
  index: number;
  write(cardId: number, text: string, stamp: string): void;
}

export async function runImport(app: FastifyInstance, jobId: number): Promise<void> {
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
    const counter = storage.objects.readObject(path).pipe(recordParser(shape, plan.skip_rows));
    await finished(counter.resume());
    // the headers are no row
    const total = Math.max(0, counter.info.records - 1);
    const environmentId = prepareEnvironment(app, job, plan);
    progress({ status: "processing", processed_rows: 0, total_rows: total, environment_id: environmentId });

    const columns = columnFinder(app, job, environmentId);
    const fields = fieldWriters(app, job, environmentId, plan, importRowWriter(db).value);
    const standard = plan.columns.filter((c): c is Extract<PlannedColumn, { kind: "standard" }> => c.kind === "standard");
    const sorts = new Map<number, number>();
    let width = 0;
    let batch: string[][] = [];
    let processed = 0;
    const rows = importRowWriter(db);
    const log = changeRecorder(db);
    const flush = () => {
      const now = clock.now();
      const at = formatDate(now);
      db.transaction(() => {
        for (const row of batch) {
          const cell = (index: number) => (row[index] ?? "").trim();
          const values = new Map(standard.map((c) => [c.target, cell(c.index)]));
          const pipelineId = columns(plan.pipeline_index === null ? "" : cell(plan.pipeline_index), at);
          const sort = sorts.get(pipelineId) ?? 0;
          sorts.set(pipelineId, sort + 1);
          const day = readDay(values.get("due_date") ?? "");
          const cardId = rows.card({
            uuid: randomUUID(),
            enterprise_id: job.enterprise_id,
            user_id: job.user_id,
            title: (values.get("title") || "Sem título").slice(0, 255),
            description: values.get("description") ?? "",
            priority: readPriority(values.get("priority") ?? ""),
            due_date: day ? `${day} 00:00:00` : null,
            date: day,
            email: (values.get("email") ?? "").slice(0, 255),
            phone: (values.get("phone") ?? "").slice(0, 50),
            sort,
            stamp: at,
          });
          const pivotId = rows.pivot(cardId, pipelineId, environmentId, sort);
          for (const field of fields) {
            const text = cell(field.index);
            if (text !== "") field.write(cardId, text, at);
          }
          log(now, "cards", cardId, "create", { id: cardId, changed_by: job.user_id, fields: [] }, { enterpriseId: job.enterprise_id });
          log(now, "card_pivots", pivotId, "create", { id: pivotId }, { enterpriseId: job.enterprise_id, environmentId });
        }
      })();
      processed += batch.length;
      batch = [];
      progress({ status: "processing", processed_rows: processed });
    };
    for await (const record of storage.objects.readObject(path).pipe(recordParser(shape, plan.skip_rows)) as AsyncIterable<string[]>) {
      if (width === 0) {
        width = record.length;
        continue;
      }
      if (record.every((cell) => cell.trim() === "")) continue;
      batch.push(fitRow(record, width));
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

/** The board column of a value, matched by name and made the first time the value appears. */
function columnFinder(app: FastifyInstance, job: SpreadsheetJobRow, environmentId: number) {
  const { db } = app.services;
  const byName = new Map(pipelinesOf(db, environmentId).map((p) => [foldHeader(p.name), p.id]));
  let next = nextPipelineSort(db, environmentId);
  const seen = new Map<string, number>();
  return (value: string, at: string): number => {
    const known = seen.get(value);
    if (known !== undefined) return known;
    const id = find(value, at);
    seen.set(value, id);
    return id;
  };
  function find(value: string, at: string): number {
    const name = value === "" ? DEFAULT_COLUMN : value.slice(0, 100);
    const key = value === "" && byName.size > 0 ? [...byName.keys()][0]! : foldHeader(name);
    const known = byName.get(key);
    if (known !== undefined) return known;
    const id = insertPagePipeline(db, { uuid: randomUUID(), environmentId, name, color: null, photo: null, hide: 0, sort: next, stamp: at });
    next += 1;
    byName.set(key, id);
    app.services.recordChange("pipelines", id, "create", { id }, { enterpriseId: job.enterprise_id, environmentId });
    return id;
  }
}

/** Writers of the custom-field columns; the new fields are made here, before any card. */
type ValueWrite = ReturnType<typeof importRowWriter>["value"];

function fieldWriters(app: FastifyInstance, job: SpreadsheetJobRow, environmentId: number, plan: ImportPlan, put: ValueWrite): FieldWriter[] {
  const { db, clock } = app.services;
  const at = formatDate(clock.now());
  let sort = inputsOfEnvironments(db, [environmentId]).length;
  const writers: FieldWriter[] = [];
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
    writers.push({ inputId, index: column.index, write: valueWriter(app, input.id, input.type, column, put) });
  }
  return writers;
}

function valueWriter(app: FastifyInstance, inputId: number, type: string, column: Exclude<PlannedColumn, { kind: "standard" }>, write: ValueWrite) {
  const { db } = app.services;
  const put = (cardId: number, content: string, stamp: string, extra: Partial<ImportedValue> = {}) =>
    write(cardId, inputId, { content, option_select_id: null, currency_code: null, country_code: null, ...extra }, stamp);
  switch (type) {
    case "number":
      return (cardId: number, text: string, stamp: string) => {
        const value = readNumber(text);
        if (value !== null) put(cardId, String(value), stamp);
      };
    case "currency": {
      const currency = column.currency_code ?? "BRL";
      const country = column.country_code ?? "br";
      return (cardId: number, text: string, stamp: string) => {
        const minor = readMinorUnits(text, currency);
        if (minor !== null) put(cardId, minor, stamp, { currency_code: currency, country_code: country });
      };
    }
    case "date":
    case "datetime-local":
      return (cardId: number, text: string, stamp: string) => {
        const day = readDay(text);
        if (!day) return;
        const [y, m, d] = day.split("-");
        put(cardId, type === "date" ? `${d}/${m}/${y}` : `${day}T00:00`, stamp);
      };
    case "select": {
      const options = new Map(optionsOf(db, inputId).map((o) => [foldHeader(o.content), o.id]));
      return (cardId: number, text: string, stamp: string) => {
        const key = foldHeader(text);
        let option = options.get(key);
        if (option === undefined) {
          option = insertOption(db, inputId, text.slice(0, 100), "#64748b");
          options.set(key, option);
        }
        put(cardId, "null", stamp, { option_select_id: option });
      };
    }
    default:
      return (cardId: number, text: string, stamp: string) => put(cardId, text.slice(0, 5000), stamp);
  }
}
