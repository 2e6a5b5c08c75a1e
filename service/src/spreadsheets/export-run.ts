// Runs an export job: the environment's cards, as the chosen export type
// asks, streamed into a CSV (csv-stringify) or an XLSX (exceljs) file in the
// object store. Every cell is text: a CSV cell that a spreadsheet program
// would take for a formula gets a leading quote, and XLSX cells are strings.
import { PassThrough, Readable } from "node:stream";
import { stringify } from "csv-stringify";
import ExcelJS from "exceljs";
import type { FastifyInstance } from "fastify";
import { formatDate } from "../dates.js";
import { environmentById } from "../models/boards.js";
import { noFilter, type CardFilter } from "../models/card-filters.js";
import { inputsOfEnvironments, type InputCardRow } from "../models/custom-fields.js";
import { exportCards, exportSubtasks, exportValuesOf, type ExportCardRow, type ExportValueRow } from "../models/spreadsheet-exports.js";
import { jobById, updateJob } from "../models/spreadsheet-jobs.js";
import { newObjectPath } from "../storage/index.js";
import { fractionDigits } from "./cell-values.js";
import { announceJob } from "./job-events.js";
import { jobGateOf } from "./job-gate.js";

export const EXPORT_TYPES = ["visible", "all_content", "basic", "basic_custom", "complete"] as const;
export type ExportType = (typeof EXPORT_TYPES)[number];
export type ExportFormat = "csv" | "xlsx";

export interface ExportPlan {
  export_type: ExportType;
  format: ExportFormat;
  filter: CardFilter;
}

/** No export file is larger than this. */
const MAX_EXPORT_BYTES = 200 * 1024 * 1024;

interface Column {
  header: string;
  value(card: ExportCardRow, values: Map<number, ExportValueRow>): string;
}

const day = (stamp: string | null) => (stamp ? stamp.slice(0, 10) : "");

const STANDARD: Column[] = [
  { header: "Título", value: (c) => c.title },
  { header: "Descrição", value: (c) => c.description },
  { header: "Coluna", value: (c) => c.column_name ?? "" },
  { header: "Prioridade", value: (c) => c.priority ?? "" },
  { header: "Data de entrega", value: (c) => day(c.due_date) },
  { header: "Responsáveis", value: (c) => c.responsibles ?? "" },
  { header: "Etiquetas", value: (c) => c.labels ?? "" },
  { header: "E-mail", value: (c) => c.email },
  { header: "Telefone", value: (c) => c.phone },
  { header: "Criado em", value: (c) => c.created_at },
  { header: "Concluído em", value: (c) => c.date_conclusion ?? "" },
];
const PARENT: Column = { header: "Tarefa pai", value: (c) => c.parent_title ?? "" };

/** A custom field's value as a person reads it: money as a decimal with its code, a select as its option's text. */
function fieldColumn(input: InputCardRow): Column {
  return {
    header: input.name,
    value: (_card, values) => {
      const v = values.get(input.id);
      if (!v) return "";
      if (input.type === "select") return v.option_name ?? "";
      if (input.type === "currency" && /^-?\d+$/.test(v.content)) {
        const code = v.currency_code ?? "BRL";
        const digits = fractionDigits(code);
        const amount = (Number(v.content) / 10 ** digits).toFixed(digits);
        return `${code} ${amount}`;
      }
      return v.content === "null" ? "" : v.content;
    },
  };
}

/** A text that a spreadsheet program would run as a formula, quoted so it stays text. */
export const inertCell = (text: string): string => (/^[=+\-@\t\r]/.test(text) ? `'${text}` : text);

/** The rows of the export, headers first, as arrays of text. */
export function exportRows(app: FastifyInstance, environmentId: number, plan: ExportPlan): Iterable<string[]> {
  const { db } = app.services;
  const fields = plan.export_type === "basic" ? [] : inputsOfEnvironments(db, [environmentId]).map(fieldColumn);
  const columns = [...STANDARD, ...fields, ...(plan.export_type === "complete" ? [PARENT] : [])];
  const filter = plan.export_type === "visible" ? plan.filter : noFilter();
  const cards = () => (plan.export_type === "complete" ? chain(exportCards(db, environmentId, filter), exportSubtasks(db, environmentId)) : exportCards(db, environmentId, filter));
  const rowOf = (card: ExportCardRow) => {
    const values = fields.length === 0 ? new Map<number, ExportValueRow>() : new Map(exportValuesOf(db, card.id).map((v) => [v.input_card_id, v]));
    return columns.map((column) => column.value(card, values));
  };
  if (plan.export_type !== "all_content") return chain([columns.map((c) => c.header)], mapIter(cards(), rowOf));
  // empty columns go: a first pass finds the columns that hold something
  const filled = new Set<number>();
  for (const card of cards()) rowOf(card).forEach((cell, i) => cell !== "" && filled.add(i));
  const keep = (row: string[]) => row.filter((_, i) => filled.has(i));
  return chain([keep(columns.map((c) => c.header))], mapIter(cards(), (card) => keep(rowOf(card))));
}

function* chain<T>(...parts: Iterable<T>[]): Generator<T> {
  for (const part of parts) yield* part;
}
function* mapIter<T, U>(items: Iterable<T>, f: (item: T) => U): Generator<U> {
  for (const item of items) yield f(item);
}

/** The export's file, written to the object store; answers its path. */
export async function writeExport(app: FastifyInstance, rows: Iterable<string[]>, plan: ExportPlan, filename: string): Promise<string> {
  const { objects } = app.services.storage;
  const path = newObjectPath("spreadsheets", filename);
  if (plan.format === "csv") {
    // a BOM so spreadsheet programs read the accents as UTF-8
    const csv = stringify({ bom: true });
    const source = Readable.from(mapIter(rows, (row) => row.map(inertCell))).pipe(csv);
    await objects.putObject(path, source, MAX_EXPORT_BYTES);
    return path;
  }
  const out = new PassThrough();
  const stored = objects.putObject(path, out, MAX_EXPORT_BYTES);
  const workbook = new ExcelJS.stream.xlsx.WorkbookWriter({ stream: out, useStyles: false, useSharedStrings: false });
  const sheet = workbook.addWorksheet("Cards");
  for (const row of rows) sheet.addRow(row).commit();
  sheet.commit();
  await workbook.commit();
  await stored;
  return path;
}

export async function runExport(app: FastifyInstance, jobId: number): Promise<void> {
  const { db, clock } = app.services;
  const stamp = () => formatDate(clock.now());
  const job = jobById(db, jobId)!;
  const plan = JSON.parse(job.options) as ExportPlan;
  const progress = (change: Parameters<typeof updateJob>[2]) => {
    updateJob(db, jobId, change, stamp());
    announceJob(app, jobById(db, jobId)!);
  };
  try {
    await jobGateOf(app.services).pass();
    progress({ status: "processing" });
    const env = environmentById(db, job.environment_id ?? 0);
    if (!env || env.deleted_at) throw new Error("environment gone");
    const path = await writeExport(app, exportRows(app, env.id, plan), plan, job.filename);
    progress({ status: "done", file_path: path, finished_at: stamp() });
  } catch (error) {
    app.log.error({ err: error, job: job.uuid }, "spreadsheet export failed");
    progress({ status: "failed", error_message: "Não foi possível exportar o ambiente.", finished_at: stamp() });
  }
}
