// The grid's clipboard texts: a block of cells as tab-separated lines, and a
// pasted text turned back into the value each target column's variant holds.
import { toLocalDay } from "./grid-dates";
import { CellSelection } from "./cell-selection";
import type { CellKey, GridCellConfig, GridCellVariant, GridColumnMeta, GridFileRecord } from "./grid-types";

export interface CopySource<R> {
  /** The record at a row of the shown order. */
  rowAt: (rowIndex: number) => R | undefined;
  /** How a column's value is read off a record: asked once per column, then used for every row. */
  readerOf: (columnId: string) => (row: R) => unknown;
  metaOf: (columnId: string) => GridColumnMeta | undefined;
}

/** A cell's text as copied (`withClipboardValue`) or cut. */
export function copyTextOf(value: unknown, row: unknown, meta: GridColumnMeta | undefined, withClipboardValue: boolean): string {
  if (withClipboardValue && meta?.clipboardValue) return meta.clipboardValue(value, row);
  const variant = meta?.cell?.variant;
  if (variant === "file" || variant === "multi-select") return Array.isArray(value) && value.length > 0 ? JSON.stringify(value) : "";
  if (value instanceof Date) return Number.isNaN(value.getTime()) ? "" : value.toISOString();
  if (value === null || value === undefined) return "";
  if (typeof value === "object") return JSON.stringify(value);
  return String(value);
}

/**
 * The cells as a block: columns in the order they first occur among the
 * cells, rows ascending; a position of the block not among the cells is empty.
 */
export function cellsToTsv<R>(cells: Iterable<CellKey>, source: CopySource<R>, withClipboardValue: boolean): { text: string; count: number } {
  const selection = CellSelection.of(cells);
  const columns = selection.columnOrder();
  const metas = columns.map((id) => source.metaOf(id));
  const readers = columns.map((id) => source.readerOf(id));
  const lines: string[] = [];
  let count = 0;
  for (const rowIndex of selection.rowsWithCells()) {
    const present = selection.columnsOf(rowIndex);
    count += present.size;
    const row = source.rowAt(rowIndex);
    const parts = columns.map((columnId, i) => (row !== undefined && present.has(columnId) ? copyTextOf(readers[i]!(row), row, metas[i], withClipboardValue) : ""));
    lines.push(parts.join("\t"));
  }
  return { text: lines.join("\n"), count };
}

/** A pasted text's lines (empty ones dropped), each split at tabs. */
export function parseClipboard(text: string): string[][] {
  return text
    .split("\n")
    .map((line) => line.replace(/\r$/, ""))
    .filter((line) => line !== "")
    .map((line) => line.split("\t"));
}

export type Converted = { ok: true; value: unknown } | { ok: false };

const TRUE_WORDS = new Set(["true", "1", "yes", "checked"]);
const FALSE_WORDS = new Set(["false", "0", "no", "unchecked"]);
const ISO_DATE = /^\d{4}-\d{2}-\d{2}(?:[T ]\d{2}:\d{2}(?::\d{2}(?:\.\d+)?)?(?:Z|[+-]\d{2}:?\d{2})?)?$/;
const HOST_LIKE = /^[a-z0-9](?:[a-z0-9-]*[a-z0-9])?(?:\.[a-z0-9](?:[a-z0-9-]*[a-z0-9])?)+(?::\d+)?(?:[/?#]\S*)?$/i;

const ok = (value: unknown): Converted => ({ ok: true, value });
const REJECTED: Converted = { ok: false };

function jsonOf(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

const isFileRecord = (v: unknown): v is GridFileRecord =>
  !!v && typeof v === "object" && typeof (v as GridFileRecord).id === "string" && typeof (v as GridFileRecord).name === "string" && typeof (v as GridFileRecord).size === "number" && typeof (v as GridFileRecord).type === "string";

function optionFor(text: string, config: GridCellConfig | undefined): string | undefined {
  const options = config?.options ?? [];
  const exact = options.find((o) => o.value === text);
  if (exact) return exact.value;
  const lower = text.toLowerCase();
  return options.find((o) => o.value.toLowerCase() === lower || o.label.toLowerCase() === lower)?.value;
}

/** The value a cleared or cut cell of the variant takes. */
export function emptyValueOf(variant: GridCellVariant | undefined): unknown {
  switch (variant) {
    case "multi-select":
    case "file":
      return [];
    case "number":
    case "date":
      return null;
    case "checkbox":
      return false;
    default:
      return "";
  }
}

/** A pasted text as the value of a cell of `config`'s variant, or rejected. */
export function convertPasted(text: string, config: GridCellConfig | undefined): Converted {
  const variant = config?.variant ?? "short-text";
  const trimmed = text.trim();
  switch (variant) {
    case "number": {
      if (trimmed === "") return ok(null);
      const n = Number(trimmed.replace(",", "."));
      return Number.isFinite(n) ? ok(n) : REJECTED;
    }
    case "checkbox": {
      if (trimmed === "") return ok(false);
      const word = trimmed.toLowerCase();
      if (TRUE_WORDS.has(word)) return ok(true);
      if (FALSE_WORDS.has(word)) return ok(false);
      return REJECTED;
    }
    case "date": {
      if (trimmed === "") return ok(null);
      // a bare day is that calendar day; the platform reads it as midnight UTC, a day early west of Greenwich
      if (/^\d{4}-\d{2}-\d{2}$/.test(trimmed)) return ok(trimmed);
      const date = new Date(trimmed);
      return Number.isNaN(date.getTime()) ? REJECTED : ok(toLocalDay(date));
    }
    case "select": {
      if (trimmed === "") return ok("");
      const value = optionFor(trimmed, config);
      return value === undefined ? REJECTED : ok(value);
    }
    case "multi-select": {
      if (trimmed === "") return ok([]);
      const json = jsonOf(trimmed);
      const parts = Array.isArray(json) && json.every((x) => typeof x === "string") ? (json as string[]) : trimmed.split(",").map((p) => p.trim()).filter((p) => p !== "");
      const mapped = parts.flatMap((p) => {
        const value = optionFor(p, config);
        return value === undefined ? [] : [value];
      });
      return parts.length > 0 && mapped.length === 0 ? REJECTED : ok([...new Set(mapped)]);
    }
    case "file": {
      if (trimmed === "") return ok([]);
      const json = jsonOf(trimmed);
      if (!Array.isArray(json)) return REJECTED;
      const files = json.filter(isFileRecord);
      return json.length > 0 && files.length === 0 ? REJECTED : ok(files);
    }
    case "url": {
      if (trimmed === "") return ok("");
      if (trimmed.startsWith("[") || trimmed.startsWith("{")) return REJECTED;
      try {
        new URL(trimmed);
        return ok(trimmed);
      } catch {
        return HOST_LIKE.test(trimmed) ? ok(trimmed) : REJECTED;
      }
    }
    default: {
      if (trimmed === "") return ok("");
      if (ISO_DATE.test(trimmed)) {
        const date = /^\d{4}-\d{2}-\d{2}$/.test(trimmed) ? new Date(`${trimmed}T00:00:00`) : new Date(trimmed);
        if (!Number.isNaN(date.getTime())) return ok(date.toLocaleDateString());
      }
      const json = trimmed.startsWith("[") || trimmed === "true" || trimmed === "false" ? jsonOf(trimmed) : undefined;
      if (Array.isArray(json)) {
        if (json.length > 0 && json.every(isFileRecord)) return ok(json.map((f) => f.name).join(", "));
        if (json.every((x) => typeof x === "string")) return ok(json.join(", "));
      }
      if (typeof json === "boolean") return ok(json ? "Checked" : "Unchecked");
      const word = trimmed.toLowerCase();
      if (word === "true") return ok("Checked");
      if (word === "false") return ok("Unchecked");
      return ok(text);
    }
  }
}
