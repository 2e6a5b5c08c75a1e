// The body of the export call. Only the "visible" type carries the view's
// filters, read by name from the address's board and list parameters.

export type ExportFormat = "csv" | "xlsx";
export type ExportType = "visible" | "all_content" | "basic" | "basic_custom" | "complete";
export const EXPORT_TYPES: readonly ExportType[] = ["visible", "all_content", "basic", "basic_custom", "complete"];

export interface ExportFilters {
  responsible?: number[];
  priority?: string[];
  tags?: number[];
  status?: string[];
}

export interface ExportRequest {
  environment_uuid: string;
  export_type: ExportType;
  format: ExportFormat;
  search?: string;
  created_from?: string;
  created_to?: string;
  due_date_from?: string;
  due_date_to?: string;
  filters?: ExportFilters;
}

/** Reads one address parameter by name; absent is empty. */
export type ParamReader = (name: string) => string | null;

const list = (value: string | null) =>
  (value ?? "")
    .split(",")
    .map((part) => part.trim())
    .filter((part) => part !== "");
const ids = (values: string[]) => values.map(Number).filter((n) => Number.isInteger(n) && n > 0);
const unique = <T>(values: T[]) => [...new Set(values)];

export function buildExportRequest(environmentUuid: string, exportType: ExportType, format: ExportFormat, read: ParamReader): ExportRequest {
  const request: ExportRequest = { environment_uuid: environmentUuid, export_type: exportType, format };
  if (exportType !== "visible") return request;
  // the list view's values first, then the board's
  const both = (name: string) => [...list(read(`listkanban_${name}`)), ...list(read(`board_${name}`))];
  const filters: ExportFilters = {};
  const responsible = unique(ids(both("responsible")));
  const priority = unique(both("priority"));
  const tags = unique(ids(both("tags")));
  const status = unique(both("status"));
  if (responsible.length) filters.responsible = responsible;
  if (priority.length) filters.priority = priority;
  if (tags.length) filters.tags = tags;
  if (status.length) filters.status = status;
  request.filters = filters;
  const first = (...names: string[]) => names.map((name) => (read(name) ?? "").trim()).find((value) => value !== "");
  const fields = {
    search: first("board_search", "listkanban_search"),
    created_from: first("board_created_from", "listkanban_created_from"),
    created_to: first("board_created_to", "listkanban_created_to"),
    due_date_from: first("board_from"),
    due_date_to: first("board_to"),
  };
  for (const [name, value] of Object.entries(fields)) if (value) (request as unknown as Record<string, string>)[name] = value;
  return request;
}
