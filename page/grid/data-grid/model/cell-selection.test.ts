import { describe, expect, it } from "vitest";
import { CellSelection, rowList, rowRun } from "./cell-selection";
import { cellKey } from "./grid-types";

describe("a selection held as a block", () => {
  // each case: the block's rows, its columns, then cells toggled in turn; a plain set built cell by cell is the reference
  it.each([
    ["a run, one cell out and back", rowRun(0, 2), ["a", "b"], [cellKey(1, "a"), cellKey(1, "a")]],
    ["a run, cells out and others added", rowRun(1, 3), ["a", "b", "c"], [cellKey(2, "b"), cellKey(0, "a"), cellKey(3, "c"), cellKey(0, "a"), cellKey(5, "select")]],
    ["given rows, a column out of every row", rowList([0, 4, 7]), ["a", "b"], [cellKey(0, "a"), cellKey(4, "a"), cellKey(7, "a"), cellKey(4, "a")]],
    ["no rows", rowRun(0, -1), ["a"], [cellKey(0, "a")]],
  ] as const)("%s reads as the set of its keys", (_, rows, columns, toggles) => {
    let selection = CellSelection.block(rows, columns);
    const reference = new Set<string>();
    for (let i = 0; i < rows.count; i++) for (const c of columns) reference.add(cellKey(rows.at(i), c));
    for (const key of toggles) {
      selection = selection.toggled(key);
      if (!reference.delete(key)) reference.add(key);
    }
    expect([...selection]).toEqual([...reference]);
    expect(selection.size).toBe(reference.size);
    const byRow = new Map<number, string[]>();
    for (const key of reference) {
      const [r, c] = key.split(":") as [string, string];
      byRow.set(Number(r), [...(byRow.get(Number(r)) ?? []), c]);
    }
    expect(selection.rowsWithCells()).toEqual([...byRow.keys()].sort((a, b) => a - b));
    for (const r of [0, 1, 2, 3, 4, 5, 7]) expect([...selection.columnsOf(r)].sort()).toEqual((byRow.get(r) ?? []).sort());
    for (const key of [cellKey(2, "b"), cellKey(0, "a"), cellKey(4, "b"), cellKey(9, "a")]) expect(selection.has(key)).toBe(reference.has(key));
    expect(selection.columnOrder()).toEqual([...new Set([...reference].map((key) => key.split(":")[1]))]);
    expect([...selection.only((c) => c !== "select")]).toEqual([...reference].filter((key) => !key.endsWith(":select")));
  });
});
