// What the grid does to its state and its host's rows: focus and editing,
// cell and row selection, copy, cut, paste, clearing, deleting and inserting
// rows, and handing changes to the host. Built over getters of the live
// table, so it holds no React and runs the same under a test.
import type { TFunction } from "i18next";
import { CellSelection, rowList, rowRun } from "./cell-selection";
import { cellsToTsv, convertPasted, emptyValueOf, parseClipboard, type CopySource } from "./clipboard";
import { fileRecordsOf, localRecord } from "./file-records";
import type { GridStore } from "./grid-store";
import { cellKey, EMPTY_SELECTION, isNavigableColumn, type CellKey, type CellKeys, type CellPosition, type CellUpdate, type GridColumnMeta, type GridFileRecord } from "./grid-types";
import type { MoveTarget } from "./keyboard-map";

export interface RowAddAnswer {
  rowIndex: number;
  columnId: string;
}

export interface GridHostCallbacks<T> {
  readOnly?: boolean;
  enablePaste?: boolean;
  enableColumnSelection?: boolean;
  preserveRowSelection?: boolean;
  enableRowSelection?: boolean;
  onDataChange?: (data: T[]) => void;
  onRowAdd?: () => void | RowAddAnswer | null | Promise<void | RowAddAnswer | null>;
  onRowsAdd?: (count: number) => void | Promise<void>;
  onRowsDelete?: (rows: T[], indices: number[]) => void | Promise<void>;
  onRowsMove?: (indices: number[]) => void;
  onRowOpen?: (index: number) => void;
  onPaste?: (updates: CellUpdate[]) => void;
  /** Stores files taken into a file cell; answers their records. Without it the cell keeps local addresses. */
  onFilesUpload?: (upload: { files: File[]; rowIndex: number; columnId: string }) => Promise<GridFileRecord[]>;
  /** Removes stored files of a file cell; the cell drops them once this succeeds. */
  onFilesDelete?: (removal: { fileIds: string[]; rowIndex: number; columnId: string }) => Promise<void>;
  /** The host's row selection, when it keeps it itself. */
  setRowSelection?: (next: Record<string, boolean>) => void;
  metaOnDataUpdate?: (updates: CellUpdate[]) => void;
}

export interface GridActionContext<T> {
  store: GridStore;
  /** The host's rows in the host's order. */
  data: () => readonly T[];
  /** The rows in the shown (sorted and filtered) order. */
  rows: () => readonly T[];
  rowIdOf: (row: T, index: number) => string;
  /** Visible column ids in their shown order, "select" and "actions" included. */
  columnIds: () => readonly string[];
  metaOf: (columnId: string) => GridColumnMeta | undefined;
  /** How a column's value is read off a record. */
  readerOf: (columnId: string) => (row: T) => unknown;
  host: () => GridHostCallbacks<T>;
  rowSelection: () => Record<string, boolean>;
  /** Focuses the cell's element in the next frame (the grid when it is not drawn). */
  focusElement: (cell: CellPosition | null) => void;
  scrollIntoView: (cell: CellPosition, how: "nearest" | "center" | "press") => void;
  /** Rows one keyboard page moves. */
  pageSize: () => number;
  writeClipboard: (text: string) => Promise<void>;
  readClipboard: () => Promise<string>;
  notify: { success: (text: string) => void; error: (text: string) => void };
  t: TFunction;
  /** Waits this long between checks for rows a host is adding. */
  wait?: (ms: number) => Promise<void>;
}

const sameCell = (a: CellPosition | null, b: CellPosition | null) => a === b || (!!a && !!b && a.rowIndex === b.rowIndex && a.columnId === b.columnId);
const cellWord = (t: TFunction, n: number) => (n === 1 ? t("grid_cell", "cell") : t("grid_cells", "cells"));

export type GridActions = ReturnType<typeof createGridActions>;

export function createGridActions<T>(ctx: GridActionContext<T>) {
  const { store } = ctx;
  const navigable = () => ctx.columnIds().filter(isNavigableColumn);
  const set = store.set;

  const rectangle = (a: CellPosition, b: CellPosition): CellSelection => {
    const columns = navigable();
    const c1 = columns.indexOf(a.columnId);
    const c2 = columns.indexOf(b.columnId);
    if (c1 < 0 || c2 < 0) return CellSelection.of([]);
    return CellSelection.block(rowRun(Math.min(a.rowIndex, b.rowIndex), Math.max(a.rowIndex, b.rowIndex)), columns.slice(Math.min(c1, c2), Math.max(c1, c2) + 1));
  };

  const setRowSelection = (next: Record<string, boolean>) => {
    const host = ctx.host();
    if (host.setRowSelection) host.setRowSelection(next);
    else set("rowSelection", next);
  };

  const clearSelection = (keepRows = ctx.host().preserveRowSelection === true) => {
    store.batch(() => {
      set("selectionState", EMPTY_SELECTION);
      if (!keepRows && Object.keys(ctx.rowSelection()).length > 0) setRowSelection({});
    });
  };

  const hasSelection = () => store.get().selectionState.selectedCells.size > 0 || Object.keys(ctx.rowSelection()).length > 0;

  function focusCell(rowIndex: number, columnId: string) {
    const cell = { rowIndex, columnId };
    store.batch(() => {
      set("focusedCell", (now) => (sameCell(now, cell) ? now : cell));
      set("editingCell", null);
    });
    if (!store.get().searchOpen) ctx.focusElement(cell);
  }

  // the printable key that started an edit, taken once by the cell's editor
  let seed: string | undefined;
  const takeSeed = () => {
    const given = seed;
    seed = undefined;
    return given;
  };

  function startEditing(cell: CellPosition, initial?: string) {
    if (ctx.host().readOnly) return;
    seed = initial;
    store.batch(() => {
      set("focusedCell", (now) => (sameCell(now, cell) ? now : cell));
      set("editingCell", (now) => (sameCell(now, cell) ? now : cell));
    });
  }

  function stopEditing(how: { moveToNextRow?: boolean; direction?: "up" | "down" | "left" | "right" } = {}) {
    const editing = store.get().editingCell ?? store.get().focusedCell;
    set("editingCell", null);
    if (!editing) return;
    if (how.moveToNextRow) {
      const next = editing.rowIndex + 1 < ctx.rows().length ? editing.rowIndex + 1 : editing.rowIndex;
      focusCell(next, editing.columnId);
      ctx.scrollIntoView({ rowIndex: next, columnId: editing.columnId }, "nearest");
    } else if (how.direction) {
      focusCell(editing.rowIndex, editing.columnId);
      move(how.direction, false);
    } else ctx.focusElement(editing);
  }

  /** The cell a move lands on, from the focused cell. */
  function targetOf(from: CellPosition, to: MoveTarget): CellPosition {
    const columns = navigable();
    const lastRow = Math.max(0, ctx.rows().length - 1);
    const c = Math.max(0, columns.indexOf(from.columnId));
    const column = (i: number) => columns[Math.min(Math.max(i, 0), columns.length - 1)]!;
    const page = Math.max(1, ctx.pageSize());
    switch (to) {
      case "up":
        return { rowIndex: Math.max(0, from.rowIndex - 1), columnId: from.columnId };
      case "down":
        return { rowIndex: Math.min(lastRow, from.rowIndex + 1), columnId: from.columnId };
      case "left":
        return { rowIndex: from.rowIndex, columnId: column(c - 1) };
      case "right":
        return { rowIndex: from.rowIndex, columnId: column(c + 1) };
      case "first-row":
        return { rowIndex: 0, columnId: from.columnId };
      case "last-row":
        return { rowIndex: lastRow, columnId: from.columnId };
      case "first-column":
        return { rowIndex: from.rowIndex, columnId: column(0) };
      case "last-column":
        return { rowIndex: from.rowIndex, columnId: column(columns.length - 1) };
      case "first-cell":
        return { rowIndex: 0, columnId: column(0) };
      case "last-cell":
        return { rowIndex: lastRow, columnId: column(columns.length - 1) };
      case "page-up":
        return { rowIndex: Math.max(0, from.rowIndex - page), columnId: from.columnId };
      case "page-down":
        return { rowIndex: Math.min(lastRow, from.rowIndex + page), columnId: from.columnId };
      case "columns-left":
        return { rowIndex: from.rowIndex, columnId: column(c - 5) };
      case "columns-right":
        return { rowIndex: from.rowIndex, columnId: column(c + 5) };
    }
  }

  function move(to: MoveTarget, extend: boolean) {
    const columns = navigable();
    if (ctx.rows().length === 0 || columns.length === 0) return;
    const from = store.get().focusedCell ?? { rowIndex: 0, columnId: columns[0]! };
    const state = store.get().selectionState;
    // an extension grows from the end of the range, the start staying put
    const end = extend && state.selectionRange ? state.selectionRange.end : from;
    const target = targetOf(end, to);
    if (extend) {
      const start = state.selectionRange?.start ?? from;
      store.batch(() => {
        set("selectionState", { selectedCells: rectangle(start, target), selectionRange: { start, end: target }, isSelecting: false });
        set("focusedCell", (now) => (sameCell(now, start) ? now : start));
      });
      ctx.scrollIntoView(target, "nearest");
      return;
    }
    if (state.selectedCells.size > 0) set("selectionState", EMPTY_SELECTION);
    focusCell(target.rowIndex, target.columnId);
    ctx.scrollIntoView(target, "nearest");
  }

  function selectAll() {
    const columns = navigable();
    const count = ctx.rows().length;
    const cells = CellSelection.block(rowRun(0, count - 1), columns);
    const start = { rowIndex: 0, columnId: columns[0] ?? "" };
    const end = { rowIndex: Math.max(0, count - 1), columnId: columns.at(-1) ?? "" };
    set("selectionState", { selectedCells: cells, selectionRange: { start, end }, isSelecting: false });
  }

  function selectColumn(columnId: string) {
    if (!ctx.host().enableColumnSelection) {
      if (store.get().selectionState.selectedCells.size > 0) set("selectionState", EMPTY_SELECTION);
      return;
    }
    const count = ctx.rows().length;
    const cells = CellSelection.block(rowRun(0, count - 1), [columnId]);
    set("selectionState", { selectedCells: cells, selectionRange: { start: { rowIndex: 0, columnId }, end: { rowIndex: Math.max(0, count - 1), columnId } }, isSelecting: false });
  }

  /** Selected rows (by row selection) get every cell of theirs selected; focus and editing go. */
  function applyRowSelection(next: Record<string, boolean>) {
    const rows = ctx.rows();
    const columns = navigable();
    const cells = CellSelection.block(rowList(rows.flatMap((row, i) => (next[ctx.rowIdOf(row, i)] ? [i] : []))), columns);
    store.batch(() => {
      setRowSelection(next);
      set("selectionState", cells.size > 0 ? { selectedCells: cells, selectionRange: null, isSelecting: false } : EMPTY_SELECTION);
      set("focusedCell", null);
      set("editingCell", null);
    });
  }

  function onRowSelect(rowIndex: number, selected: boolean, shift: boolean) {
    const rows = ctx.rows();
    const next = { ...ctx.rowSelection() };
    const last = store.get().lastClickedRowIndex;
    const [from, to] = shift && last !== null ? [Math.min(last, rowIndex), Math.max(last, rowIndex)] : [rowIndex, rowIndex];
    for (let i = from; i <= to; i++) {
      const row = rows[i];
      if (!row) continue;
      const id = ctx.rowIdOf(row, i);
      if (selected) next[id] = true;
      else delete next[id];
    }
    set("lastClickedRowIndex", rowIndex);
    applyRowSelection(next);
  }

  interface Press {
    button?: number;
    ctrlKey?: boolean;
    metaKey?: boolean;
    shiftKey?: boolean;
  }

  function onCellClick(rowIndex: number, columnId: string, press: Press = {}) {
    if (press.button === 2) return;
    const cell = { rowIndex, columnId };
    const state = store.get();
    const key = cellKey(rowIndex, columnId);
    if (press.ctrlKey || press.metaKey) {
      let cells = CellSelection.of(state.selectionState.selectedCells);
      // the focused cell joins a selection begun with Ctrl, so the first Ctrl-click adds to it
      if (cells.size === 0 && state.focusedCell && !sameCell(state.focusedCell, cell)) cells = cells.toggled(cellKey(state.focusedCell.rowIndex, state.focusedCell.columnId));
      cells = cells.toggled(key);
      set("selectionState", { selectedCells: cells, selectionRange: null, isSelecting: false });
      focusCell(rowIndex, columnId);
      return;
    }
    if (press.shiftKey && state.focusedCell) {
      const start = state.focusedCell;
      set("selectionState", { selectedCells: rectangle(start, cell), selectionRange: { start, end: cell }, isSelecting: false });
      return;
    }
    const inside = state.selectionState.selectedCells.has(key);
    if (state.selectionState.selectedCells.size > 0 && !inside) set("selectionState", EMPTY_SELECTION);
    if (columnId !== "select" && !ctx.host().preserveRowSelection && Object.keys(ctx.rowSelection()).length > 0) setRowSelection({});
    if (sameCell(state.focusedCell, cell) && !state.editingCell) {
      startEditing(cell);
      return;
    }
    focusCell(rowIndex, columnId);
    ctx.scrollIntoView(cell, "press");
  }

  function onCellMouseDown(rowIndex: number, columnId: string, press: Press = {}) {
    if (press.button !== undefined && press.button !== 0) return;
    if (press.ctrlKey || press.metaKey || press.shiftKey) return;
    const cell = { rowIndex, columnId };
    set("selectionState", { selectedCells: new Set(), selectionRange: { start: cell, end: cell }, isSelecting: true });
  }

  function onCellMouseEnter(rowIndex: number, columnId: string) {
    const state = store.get().selectionState;
    if (!state.isSelecting || !state.selectionRange) return;
    const end = { rowIndex, columnId };
    if (sameCell(state.selectionRange.end, end)) return;
    const start = state.selectionRange.start;
    store.batch(() => {
      set("selectionState", { selectedCells: rectangle(start, end), selectionRange: { start, end }, isSelecting: true });
      set("focusedCell", (now) => (sameCell(now, start) ? now : start));
    });
  }

  function onCellMouseUp() {
    const state = store.get().selectionState;
    if (state.isSelecting) set("selectionState", { ...state, isSelecting: false });
  }

  function onCellContextMenu(rowIndex: number, columnId: string, at: { x: number; y: number }) {
    const key = cellKey(rowIndex, columnId);
    const host = ctx.host();
    store.batch(() => {
      if (host.enableRowSelection) {
        const row = ctx.rows()[rowIndex];
        const id = row ? ctx.rowIdOf(row, rowIndex) : null;
        if (id && !ctx.rowSelection()[id]) setRowSelection({ [id]: true });
        set("selectionState", { selectedCells: new Set([key]), selectionRange: null, isSelecting: false });
      } else if (!store.get().selectionState.selectedCells.has(key)) {
        set("selectionState", { selectedCells: new Set([key]), selectionRange: null, isSelecting: false });
      }
      set("focusedCell", { rowIndex, columnId });
      set("editingCell", null);
      set("contextMenu", { open: true, x: at.x, y: at.y });
    });
  }

  /** The cells a copy, cut or clear acts on: the selection, else the focused cell. */
  function actedCells(): CellSelection {
    const state = store.get();
    if (state.selectionState.selectedCells.size > 0) return CellSelection.of(state.selectionState.selectedCells).only(isNavigableColumn);
    const focused = state.focusedCell;
    return CellSelection.of(focused && isNavigableColumn(focused.columnId) ? [cellKey(focused.rowIndex, focused.columnId)] : []);
  }

  const copySource: CopySource<T> = {
    rowAt: (rowIndex) => ctx.rows()[rowIndex],
    readerOf: ctx.readerOf,
    metaOf: ctx.metaOf,
  };

  async function copy() {
    const cells = actedCells();
    if (cells.size === 0) return;
    const { text, count } = cellsToTsv(cells, copySource, true);
    try {
      await ctx.writeClipboard(text);
      set("cutCells", new Set());
      ctx.notify.success(`${count} ${cellWord(ctx.t, count)} ${ctx.t("grid_copied", "copied")}`);
    } catch (error) {
      ctx.notify.error(error instanceof Error && error.message ? error.message : ctx.t("grid_copy_failed", "Failed to copy to clipboard"));
    }
  }

  async function cut() {
    if (ctx.host().readOnly) return;
    const cells = actedCells();
    if (cells.size === 0) return;
    const { text, count } = cellsToTsv(cells, copySource, false);
    try {
      await ctx.writeClipboard(text);
      set("cutCells", cells);
      ctx.notify.success(`${count} ${cellWord(ctx.t, count)} ${ctx.t("grid_cut", "cut")}`);
    } catch {
      ctx.notify.error(ctx.t("grid_cut_failed", "Failed to cut to clipboard"));
    }
  }

  /** Hands the host every row, the changed ones as copies with the changes set. */
  function applyUpdates(changes: CellUpdate | CellUpdate[]) {
    const host = ctx.host();
    if (host.readOnly) return;
    const list = Array.isArray(changes) ? changes : [changes];
    if (list.length === 0) return;
    const data = ctx.data();
    const shown = ctx.rows();
    let at: Map<T, number> | null = null;
    const indexInData = (row: T, fallback: number) => {
      // by identity; the shown order and the data order usually agree, so look there first
      if (data[fallback] === row) return fallback;
      at ??= new Map(data.map((r, i) => [r, i]));
      return at.get(row) ?? fallback;
    };
    const next = data.slice();
    const copies = new Map<number, Record<string, unknown>>();
    for (const change of list) {
      const row = shown[change.rowIndex];
      const index = row === undefined ? change.rowIndex : indexInData(row, change.rowIndex);
      const base = next[index];
      if (base === undefined) continue;
      let copy = copies.get(index);
      if (!copy) {
        copy = { ...(base as Record<string, unknown>) };
        copies.set(index, copy);
        next[index] = copy as T;
      }
      copy[change.columnId] = change.value;
    }
    host.onDataChange?.(next);
    host.metaOnDataUpdate?.(list);
  }

  /** The empty value of each of the cells, but those in `except`. */
  function clearingOf(cells: CellKeys, except?: CellKeys): CellUpdate[] {
    const out: CellUpdate[] = [];
    CellSelection.of(cells).forEachCell((rowIndex, columnId) => {
      if (!except?.has(cellKey(rowIndex, columnId))) out.push({ rowIndex, columnId, value: emptyValueOf(ctx.metaOf(columnId)?.cell?.variant) });
    });
    return out;
  }

  function clear() {
    if (ctx.host().readOnly) return;
    const cells = actedCells();
    if (cells.size === 0) return;
    applyUpdates(clearingOf(cells));
    store.batch(() => {
      clearSelection();
      set("cutCells", new Set());
    });
  }

  const waitFor = ctx.wait ?? ((ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms)));

  async function paste(expand?: boolean) {
    const host = ctx.host();
    if (host.readOnly || !host.enablePaste) return;
    const focused = store.get().focusedCell;
    if (!focused) return;
    // the dialog asking for rows stays open until its answer comes back here
    let asking = false;
    try {
      const held = store.get().pasteDialog.clipboardText;
      const text = held !== "" ? held : await ctx.readClipboard();
      const lines = parseClipboard(text);
      if (lines.length === 0) return;
      const canAdd = Boolean(host.onRowsAdd || host.onRowAdd);
      const needed = focused.rowIndex + lines.length - ctx.rows().length;
      if (needed > 0 && canAdd && held === "" && expand === undefined) {
        asking = true;
        set("pasteDialog", { open: true, rowsNeeded: needed, clipboardText: text });
        return;
      }
      if (needed > 0 && expand) {
        const target = ctx.rows().length + needed;
        if (host.onRowsAdd) await host.onRowsAdd(needed);
        else for (let i = 0; i < needed; i++) await host.onRowAdd?.();
        for (let step = 0; step < 50 && ctx.rows().length < target; step++) await waitFor(100);
      }
      fill(lines, focused);
    } catch (error) {
      ctx.notify.error(error instanceof Error && error.message ? error.message : ctx.t("grid_paste_failed", "Failed to paste. Please try again."));
    } finally {
      if (!asking) set("pasteDialog", { open: false, rowsNeeded: 0, clipboardText: "" });
    }
  }

  function fill(lines: string[][], from: CellPosition) {
    const columns = navigable();
    const rowCount = ctx.rows().length;
    const startColumn = columns.indexOf(from.columnId);
    if (startColumn < 0) return;
    const changes: CellUpdate[] = [];
    const written = new Set<CellKey>();
    let skipped = 0;
    for (let i = 0; i < lines.length; i++) {
      const rowIndex = from.rowIndex + i;
      if (rowIndex >= rowCount) break;
      const parts = lines[i]!;
      for (let j = 0; j < parts.length; j++) {
        const columnId = columns[startColumn + j];
        if (columnId === undefined) break;
        const converted = convertPasted(parts[j]!, ctx.metaOf(columnId)?.cell);
        if (!converted.ok) {
          skipped++;
          continue;
        }
        changes.push({ rowIndex, columnId, value: converted.value });
        written.add(cellKey(rowIndex, columnId));
      }
    }
    if (changes.length === 0) {
      if (skipped > 0) ctx.notify.error(`${skipped} ${ctx.t("grid_skipped_invalid", "skipped pasting for invalid data")}`);
      return;
    }
    ctx.host().onPaste?.(changes);
    // cut cells are emptied, except those the paste has just written
    applyUpdates([...changes, ...clearingOf(store.get().cutCells, written)]);
    const end = { rowIndex: Math.min(rowCount - 1, from.rowIndex + lines.length - 1), columnId: changes.reduce((last, c) => (columns.indexOf(c.columnId) > columns.indexOf(last) ? c.columnId : last), from.columnId) };
    store.batch(() => {
      set("cutCells", new Set());
      set("selectionState", { selectedCells: written, selectionRange: { start: from, end }, isSelecting: false });
    });
    ctx.notify.success(`${changes.length} ${ctx.t("grid_pasted", "pasted")}${skipped > 0 ? `, ${skipped} ${ctx.t("grid_skipped", "skipped")}` : ""}`);
  }

  /** Rows a row action acts on: the selected rows, else the rows of the selected cells, ascending. */
  function actedRowIndices(): number[] {
    const selection = ctx.rowSelection();
    const rows = ctx.rows();
    const bySelection = Object.keys(selection).length > 0 ? rows.flatMap((row, i) => (selection[ctx.rowIdOf(row, i)] ? [i] : [])) : [];
    if (bySelection.length > 0) return bySelection;
    const fromCells = CellSelection.of(store.get().selectionState.selectedCells).rowsWithCells();
    const focused = store.get().focusedCell;
    return fromCells.length === 0 && focused ? [focused.rowIndex] : fromCells;
  }

  async function deleteRows(indices = actedRowIndices()) {
    const host = ctx.host();
    if (host.readOnly || !host.onRowsDelete || indices.length === 0) return;
    const column = store.get().focusedCell?.columnId ?? navigable()[0];
    const rows = ctx.rows();
    await host.onRowsDelete(indices.flatMap((i) => (rows[i] === undefined ? [] : [rows[i]!])), indices);
    store.batch(() => {
      set("selectionState", EMPTY_SELECTION);
      set("editingCell", null);
      if (Object.keys(ctx.rowSelection()).length > 0) setRowSelection({});
    });
    requestFrame(() => {
      const remaining = ctx.rows().length;
      if (remaining === 0 || !column) return set("focusedCell", null);
      focusCell(Math.min(Math.min(...indices), remaining - 1), column);
    });
  }

  async function insertRow() {
    const host = ctx.host();
    if (!host.onRowAdd) return;
    const focused = store.get().focusedCell;
    const answer = await host.onRowAdd();
    const cell = answer ?? (focused ? { rowIndex: focused.rowIndex + 1, columnId: focused.columnId } : null);
    if (!cell) return;
    requestFrame(() => {
      ctx.scrollIntoView(cell, "center");
      focusCell(cell.rowIndex, cell.columnId);
    });
  }

  /** Escape: a selection goes first, then an edit, then the focus. */
  function escape(): boolean {
    const state = store.get();
    if (state.selectionState.selectedCells.size > 0 || (Object.keys(ctx.rowSelection()).length > 0 && !ctx.host().preserveRowSelection)) {
      clearSelection();
      return true;
    }
    if (state.editingCell) {
      stopEditing();
      return true;
    }
    if (state.focusedCell) {
      set("focusedCell", null);
      ctx.focusElement(null);
      return true;
    }
    return false;
  }

  /** A press outside the grid: focus and editing go, then the cell selection, else the row selection. */
  function pressOutside() {
    store.batch(() => {
      set("focusedCell", null);
      set("editingCell", null);
      if (store.get().selectionState.selectedCells.size > 0) set("selectionState", EMPTY_SELECTION);
      else if (!ctx.host().preserveRowSelection && Object.keys(ctx.rowSelection()).length > 0) setRowSelection({});
    });
  }

  // a file cell's files written to the row it had when the work started, wherever sorting or new rows moved it since
  function rowIdAt(rowIndex: number): string | null {
    const row = ctx.rows()[rowIndex];
    return row === undefined ? null : ctx.rowIdOf(row, rowIndex);
  }
  function updateFiles(rowId: string | null, columnId: string, change: (files: GridFileRecord[]) => GridFileRecord[]) {
    if (rowId === null) return;
    const rows = ctx.rows();
    const rowIndex = rows.findIndex((row, i) => ctx.rowIdOf(row, i) === rowId);
    if (rowIndex < 0) return;
    applyUpdates({ rowIndex, columnId, value: change(fileRecordsOf(ctx.readerOf(columnId)(rows[rowIndex]!))) });
  }

  /** Files taken into a file cell: through the host's upload (placeholders meanwhile), else at once with local addresses. */
  async function addFiles(rowIndex: number, columnId: string, files: File[]) {
    const upload = ctx.host().onFilesUpload;
    const rowId = rowIdAt(rowIndex);
    if (!upload) return updateFiles(rowId, columnId, (now) => [...now, ...files.map(localRecord)]);
    const placeholders = files.map((file) => ({ ...localRecord(file), url: undefined, uploading: true }));
    const waiting = new Set(placeholders.map((f) => f.id));
    updateFiles(rowId, columnId, (now) => [...now, ...placeholders]);
    try {
      const stored = await upload({ files, rowIndex, columnId });
      updateFiles(rowId, columnId, (now) => [...now.filter((f) => !waiting.has(f.id)), ...stored]);
    } catch (error) {
      updateFiles(rowId, columnId, (now) => now.filter((f) => !waiting.has(f.id)));
      ctx.notify.error(error instanceof Error && error.message ? error.message : ctx.t("grid_upload_failed", "Failed to upload the files"));
    }
  }

  /** Files removed from a file cell: after the host's removal succeeds, when it has one. */
  async function removeFiles(rowIndex: number, columnId: string, fileIds: string[]) {
    if (fileIds.length === 0) return;
    const remove = ctx.host().onFilesDelete;
    const rowId = rowIdAt(rowIndex);
    const gone = new Set(fileIds);
    try {
      if (remove) await remove({ fileIds, rowIndex, columnId });
      updateFiles(rowId, columnId, (now) => now.filter((f) => !gone.has(f.id)));
    } catch (error) {
      ctx.notify.error(error instanceof Error && error.message ? error.message : ctx.t("grid_delete_files_failed", "Failed to remove the files"));
    }
  }

  return {
    focusCell,
    startEditing,
    takeSeed,
    stopEditing,
    move,
    selectAll,
    selectColumn,
    applyRowSelection,
    onRowSelect,
    onCellClick,
    onCellMouseDown,
    onCellMouseEnter,
    onCellMouseUp,
    onCellContextMenu,
    copy,
    cut,
    paste,
    clear,
    applyUpdates,
    addFiles,
    removeFiles,
    deleteRows,
    insertRow,
    actedRowIndices,
    escape,
    pressOutside,
    hasSelection,
    clearSelection,
  };
}

const requestFrame = (work: () => void) => (typeof requestAnimationFrame === "function" ? requestAnimationFrame(() => work()) : setTimeout(work, 0));
