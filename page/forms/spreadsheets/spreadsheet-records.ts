// Spreadsheet jobs and previews as the page keeps them, parsed once from the
// wire. Anything malformed becomes a safe default rather than a crash.

export type SpreadsheetJobStatus = "preview" | "pending" | "processing" | "done" | "failed";
export type SpreadsheetJobType = "import" | "export";

export interface SpreadsheetJob {
  uuid: string;
  type: SpreadsheetJobType;
  /** one of `SpreadsheetJobStatus`, or a word the page does not know, shown as it stands */
  status: string;
  filename: string;
  environment: { name: string } | null;
  created_at: string | null;
  download_url: string | null;
  processed_rows: number | null;
  total_rows: number | null;
}

/** A jobs answer: its other fields kept, `data` always a list. */
export interface SpreadsheetJobList {
  [field: string]: unknown;
  data: SpreadsheetJob[];
}

export interface MappingOption {
  key: string;
  label: string;
  group: string;
  input_card_uuid?: string;
  type?: string;
}

export interface SpreadsheetPreview {
  file_token: string;
  csv_columns: string[];
  sample_rows: string[][];
  suggested_mapping: string[];
  mapping_options: MappingOption[];
  detected_title_row: boolean;
}

type Wire = Record<string, unknown>;
const isRecord = (value: unknown): value is Wire => typeof value === "object" && value !== null && !Array.isArray(value);
const text = (value: unknown): string => (typeof value === "string" ? value : typeof value === "number" ? String(value) : "");
const textOrNull = (value: unknown): string | null => (typeof value === "string" && value !== "" ? value : null);
const count = (value: unknown): number | null => (typeof value === "number" && Number.isFinite(value) ? value : null);

export function parseJob(value: unknown): SpreadsheetJob | null {
  if (!isRecord(value) || typeof value.uuid !== "string") return null;
  const environment = isRecord(value.environment) ? { name: text(value.environment.name) } : null;
  return {
    uuid: value.uuid,
    type: value.type === "export" ? "export" : "import",
    status: text(value.status),
    filename: text(value.filename),
    environment,
    created_at: textOrNull(value.created_at),
    download_url: textOrNull(value.download_url),
    processed_rows: count(value.processed_rows),
    total_rows: count(value.total_rows),
  };
}

export function parseJobList(body: unknown): SpreadsheetJobList {
  const record = isRecord(body) ? body : {};
  const data = Array.isArray(record.data) ? record.data.map(parseJob).filter((job): job is SpreadsheetJob => job !== null) : [];
  return { ...record, data };
}

function parseOption(value: unknown): MappingOption | null {
  if (!isRecord(value) || typeof value.key !== "string" || value.key === "") return null;
  return {
    key: value.key,
    label: text(value.label) || value.key,
    group: text(value.group),
    ...(typeof value.input_card_uuid === "string" ? { input_card_uuid: value.input_card_uuid } : {}),
    ...(typeof value.type === "string" ? { type: value.type } : {}),
  };
}

/** The preview inside a preview answer (its `data`). */
export function parsePreview(body: unknown): SpreadsheetPreview {
  const data = isRecord(body) && isRecord(body.data) ? body.data : {};
  const columns = Array.isArray(data.csv_columns) ? data.csv_columns.map(text) : [];
  const rows = Array.isArray(data.sample_rows) ? data.sample_rows.filter(Array.isArray).map((row: unknown[]) => columns.map((_, i) => text(row[i]))) : [];
  const suggested = Array.isArray(data.suggested_mapping) ? data.suggested_mapping : [];
  return {
    file_token: text(data.file_token),
    csv_columns: columns,
    sample_rows: rows,
    suggested_mapping: columns.map((_, i) => text(suggested[i])),
    mapping_options: Array.isArray(data.mapping_options) ? data.mapping_options.map(parseOption).filter((o): o is MappingOption => o !== null) : [],
    detected_title_row: data.detected_title_row === true,
  };
}
