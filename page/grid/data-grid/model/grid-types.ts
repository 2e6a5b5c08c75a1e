// The grid's shared vocabulary: cell variants, positions and keys, the state
// the store holds, the changes a cell reports and the column summaries.
import type { ReactNode } from "react";

export type GridCellVariant = "short-text" | "long-text" | "number" | "url" | "checkbox" | "select" | "multi-select" | "date" | "file" | "custom";

const VARIANTS: ReadonlySet<string> = new Set(["short-text", "long-text", "number", "url", "checkbox", "select", "multi-select", "date", "file", "custom"]);

/** A column's variant; anything unknown behaves as short text. */
export const variantOf = (value: unknown): GridCellVariant => (typeof value === "string" && VARIANTS.has(value) ? (value as GridCellVariant) : "short-text");

export interface GridOption {
  value: string;
  label: string;
}

export interface GridFileRecord {
  id: string;
  name: string;
  size: number;
  type: string;
  url?: string;
  /** A placeholder shown while the host's upload of the file runs. */
  uploading?: boolean;
}

export interface GridCellConfig {
  variant: GridCellVariant;
  options?: GridOption[];
  min?: number;
  max?: number;
  step?: number;
  /** Bytes; 10 MiB unless given. */
  maxFileSize?: number;
  /** 10 unless given. */
  maxFiles?: number;
  accept?: string;
  multiple?: boolean;
  renderTrailingContent?: (cell: { value: unknown; row: unknown }) => ReactNode;
}

export interface GridColumnMeta {
  label?: string;
  icon?: ReactNode;
  /** False keeps the column from stretching; true lets a column grow where stretching is off. */
  grow?: boolean;
  dataType?: "date" | "number";
  clipboardValue?: (value: unknown, row: unknown) => string;
  cell?: GridCellConfig;
}

export interface CellPosition {
  rowIndex: number;
  columnId: string;
}

/** Row index (in the shown order) and column id, joined by ":". */
export type CellKey = string;

/** A set of cell keys: a plain set, or a selection that makes its keys only when iterated. */
export interface CellKeys extends Iterable<CellKey> {
  readonly size: number;
  has: (key: CellKey) => boolean;
}

export const cellKey = (rowIndex: number, columnId: string): CellKey => `${rowIndex}:${columnId}`;

/** A key back to its cell; a malformed key reads as row 0 and no column. */
export function parseCellKey(key: string): CellPosition {
  const at = key.indexOf(":");
  if (at <= 0) return { rowIndex: 0, columnId: "" };
  const rowIndex = Number(key.slice(0, at));
  if (!Number.isInteger(rowIndex) || rowIndex < 0) return { rowIndex: 0, columnId: "" };
  return { rowIndex, columnId: key.slice(at + 1) };
}

export const SELECT_COLUMN_ID = "select";
export const ACTIONS_COLUMN_ID = "actions";
/** Columns the keyboard, the clipboard and paste never land in. */
export const isNavigableColumn = (id: string) => id !== SELECT_COLUMN_ID && id !== ACTIONS_COLUMN_ID;

export type RowHeight = "short" | "medium" | "tall" | "extra-tall";

export const ROW_HEIGHTS: Record<RowHeight, { px: number; lines: number }> = {
  short: { px: 40, lines: 1 },
  medium: { px: 56, lines: 2 },
  tall: { px: 76, lines: 3 },
  "extra-tall": { px: 96, lines: 4 },
};

export const MIN_COLUMN_SIZE = 60;
export const MAX_COLUMN_SIZE = 2000;

export interface SelectionState {
  selectedCells: CellKeys;
  selectionRange: { start: CellPosition; end: CellPosition } | null;
  isSelecting: boolean;
}

export interface GridState {
  sorting: { id: string; desc: boolean }[];
  columnFilters: { id: string; value: unknown }[];
  rowHeight: RowHeight;
  rowSelection: Record<string, boolean>;
  selectionState: SelectionState;
  focusedCell: CellPosition | null;
  editingCell: CellPosition | null;
  cutCells: CellKeys;
  contextMenu: { open: boolean; x: number; y: number };
  searchQuery: string;
  searchOpen: boolean;
  lastClickedRowIndex: number | null;
  pasteDialog: { open: boolean; rowsNeeded: number; clipboardText: string };
}

export const EMPTY_SELECTION: SelectionState = { selectedCells: new Set(), selectionRange: null, isSelecting: false };

export function initialGridState(given: Partial<GridState> = {}): GridState {
  return {
    sorting: [],
    columnFilters: [],
    rowHeight: "short",
    rowSelection: {},
    selectionState: EMPTY_SELECTION,
    focusedCell: null,
    editingCell: null,
    cutCells: new Set(),
    contextMenu: { open: false, x: 0, y: 0 },
    searchQuery: "",
    searchOpen: false,
    lastClickedRowIndex: null,
    pasteDialog: { open: false, rowsNeeded: 0, clipboardText: "" },
    ...given,
  };
}

export interface CellUpdate {
  rowIndex: number;
  columnId: string;
  value: unknown;
}

export type ColumnSummaryType =
  | "none"
  | "count-all"
  | "count-values"
  | "count-unique"
  | "count-empty"
  | "count-non-empty"
  | "percent-empty"
  | "percent-non-empty"
  | "sum"
  | "average"
  | "median"
  | "min"
  | "max"
  | "range"
  | "date-earliest"
  | "date-latest"
  | "date-range"
  | "count-group-pending"
  | "count-group-in-progress"
  | "count-group-completed"
  | "percent-group-pending"
  | "percent-group-in-progress"
  | "percent-group-completed";
