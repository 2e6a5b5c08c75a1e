// A set of cells held the way the grid's selections come: a block (rows ×
// columns), the cells Ctrl-clicks took out of it and the cells they added
// after it. Selecting every cell of a large grid so costs as little as
// selecting one; a cell's key is only made when someone iterates. It reads and
// iterates as the set of its keys would, in the order a set built cell by cell
// (block row by row, then the additions in turn) holds them.
import { cellKey, parseCellKey, type CellKey, type CellKeys } from "./grid-types";

/** The rows of a block: a run of rows, or given rows ascending. */
export interface BlockRows {
  readonly count: number;
  at: (i: number) => number;
  has: (rowIndex: number) => boolean;
}

const NO_ROWS: BlockRows = { count: 0, at: () => 0, has: () => false };

export const rowRun = (from: number, to: number): BlockRows => (to < from ? NO_ROWS : { count: to - from + 1, at: (i) => from + i, has: (r) => r >= from && r <= to });

export function rowList(ascending: readonly number[]): BlockRows {
  const has = (r: number) => {
    let [lo, hi] = [0, ascending.length - 1];
    while (lo <= hi) {
      const mid = (lo + hi) >> 1;
      const at = ascending[mid]!;
      if (at === r) return true;
      if (at < r) lo = mid + 1;
      else hi = mid - 1;
    }
    return false;
  };
  return ascending.length === 0 ? NO_ROWS : { count: ascending.length, at: (i) => ascending[i]!, has };
}

/** One row's cells that differ from the block: taken out of it, or added. */
interface RowChanges {
  out: Set<string>;
  in: Set<string>;
}

const NONE: ReadonlySet<string> = new Set();
const wrapped = new WeakMap<object, CellSelection>();

export class CellSelection implements CellKeys {
  private readonly rows: BlockRows;
  private readonly columns: readonly string[];
  private readonly columnSet: ReadonlySet<string>;
  /** Block cells taken out; always block cells. */
  private readonly removed: ReadonlySet<CellKey>;
  /** Cells added after the block, in the order they came; none of them among the block's remaining cells. */
  private readonly added: ReadonlySet<CellKey>;
  private changes: Map<number, RowChanges> | null = null;
  private readonly rowColumns = new Map<number, ReadonlySet<string>>();

  private constructor(rows: BlockRows, columns: readonly string[], removed: ReadonlySet<CellKey>, added: ReadonlySet<CellKey>) {
    const empty = rows.count === 0 || columns.length === 0;
    this.rows = empty ? NO_ROWS : rows;
    this.columns = empty ? [] : columns;
    this.columnSet = new Set(this.columns);
    this.removed = empty ? NONE : removed;
    this.added = added;
  }

  static block(rows: BlockRows, columns: readonly string[]): CellSelection {
    return new CellSelection(rows, columns, NONE, NONE);
  }

  /** The given cells as a selection (itself when it is one already). */
  static of(cells: Iterable<CellKey>): CellSelection {
    if (cells instanceof CellSelection) return cells;
    if (!(cells instanceof Set)) return new CellSelection(NO_ROWS, [], NONE, new Set(cells));
    let selection = wrapped.get(cells);
    if (!selection) wrapped.set(cells, (selection = new CellSelection(NO_ROWS, [], NONE, cells as Set<CellKey>)));
    return selection;
  }

  get size(): number {
    return this.rows.count * this.columns.length - this.removed.size + this.added.size;
  }

  private inBlock(rowIndex: number, columnId: string) {
    return this.rows.has(rowIndex) && this.columnSet.has(columnId);
  }

  has(key: CellKey): boolean {
    if (this.added.has(key)) return true;
    if (this.rows.count === 0) return false;
    const { rowIndex, columnId } = parseCellKey(key);
    return this.inBlock(rowIndex, columnId) && !this.removed.has(key);
  }

  /** The cell taken out when it is in, else added at the end. */
  toggled(key: CellKey): CellSelection {
    if (this.added.has(key)) {
      const added = new Set(this.added);
      added.delete(key);
      return new CellSelection(this.rows, this.columns, this.removed, added);
    }
    if (this.has(key)) return new CellSelection(this.rows, this.columns, new Set(this.removed).add(key), this.added);
    return new CellSelection(this.rows, this.columns, this.removed, new Set(this.added).add(key));
  }

  /** The cells of the columns `keep` accepts, in the same order. */
  only(keep: (columnId: string) => boolean): CellSelection {
    const columns = this.columns.filter(keep);
    const added = [...this.added].filter((key) => keep(parseCellKey(key).columnId));
    if (columns.length === this.columns.length && added.length === this.added.size) return this;
    const removed = columns.length === this.columns.length ? this.removed : new Set([...this.removed].filter((key) => keep(parseCellKey(key).columnId)));
    return new CellSelection(this.rows, columns, removed, new Set(added));
  }

  /** Every cell, in the set's order. */
  forEachCell(visit: (rowIndex: number, columnId: string) => void) {
    const { rows, columns, removed } = this;
    for (let i = 0; i < rows.count; i++) {
      const r = rows.at(i);
      for (const c of columns) if (removed.size === 0 || !removed.has(cellKey(r, c))) visit(r, c);
    }
    for (const key of this.added) {
      const { rowIndex, columnId } = parseCellKey(key);
      visit(rowIndex, columnId);
    }
  }

  *[Symbol.iterator](): Iterator<CellKey> {
    const { rows, columns, removed } = this;
    for (let i = 0; i < rows.count; i++) {
      const r = rows.at(i);
      for (const c of columns) {
        const key = cellKey(r, c);
        if (!removed.has(key)) yield key;
      }
    }
    yield* this.added;
  }

  private changesByRow(): Map<number, RowChanges> {
    if (this.changes) return this.changes;
    const changes = new Map<number, RowChanges>();
    const of = (rowIndex: number) => {
      let row = changes.get(rowIndex);
      if (!row) changes.set(rowIndex, (row = { out: new Set(), in: new Set() }));
      return row;
    };
    for (const key of this.removed) {
      const { rowIndex, columnId } = parseCellKey(key);
      of(rowIndex).out.add(columnId);
    }
    for (const key of this.added) {
      const { rowIndex, columnId } = parseCellKey(key);
      if (columnId !== "") of(rowIndex).in.add(columnId);
    }
    return (this.changes = changes);
  }

  /** The selected columns of one row. */
  columnsOf(rowIndex: number): ReadonlySet<string> {
    const changes = this.changesByRow().get(rowIndex);
    const inBlock = this.rows.has(rowIndex);
    if (!changes) return inBlock ? this.columnSet : NONE;
    let columns = this.rowColumns.get(rowIndex);
    if (!columns) {
      const own = new Set<string>();
      if (inBlock) for (const c of this.columns) if (!changes.out.has(c)) own.add(c);
      for (const c of changes.in) own.add(c);
      this.rowColumns.set(rowIndex, (columns = own.size === 0 ? NONE : own));
    }
    return columns;
  }

  /** The rows holding a cell, ascending. */
  rowsWithCells(): number[] {
    const { rows } = this;
    const out: number[] = [];
    for (let i = 0; i < rows.count; i++) out.push(rows.at(i));
    const outside = [...this.changesByRow().keys()].filter((r) => !rows.has(r));
    if (outside.length > 0) out.push(...outside);
    const kept = this.changes!.size === 0 ? out : out.filter((r) => this.columnsOf(r).size > 0);
    return outside.length > 0 ? kept.sort((a, b) => a - b) : kept;
  }

  /** The columns in the order they first occur among the cells. */
  columnOrder(): string[] {
    const order: string[] = [];
    const seen = new Set<string>();
    const see = (c: string) => {
      if (c === "" || seen.has(c)) return;
      seen.add(c);
      order.push(c);
    };
    const changes = this.changesByRow();
    for (let i = 0; i < this.rows.count && seen.size < this.columns.length; i++) {
      const out = changes.get(this.rows.at(i))?.out;
      for (const c of this.columns) if (!out?.has(c)) see(c);
    }
    for (const key of this.added) see(parseCellKey(key).columnId);
    return order;
  }
}
