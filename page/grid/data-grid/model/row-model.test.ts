import { columnWindowOf, windowedLayout } from "../view/column-window";
import { createTable, getCoreRowModel, getSortedRowModel, type ColumnDef, type SortingState, type TableOptionsResolved } from "@tanstack/react-table";
import { describe, expect, it } from "vitest";
import { reusingCoreRowModel } from "./row-model";
import { cellOf } from "./shared-rows";
import { sortedRowModel } from "./sorted-rows";

type R = { id: string; v: number };

function tableOver(data: R[]) {
  const options: TableOptionsResolved<R> = {
    data,
    columns: [{ id: "v", accessorKey: "v" }],
    getRowId: (r) => r.id,
    getCoreRowModel: reusingCoreRowModel<R>(),
    state: {},
    onStateChange: () => {},
    renderFallbackValue: null,
  };
  const table = createTable(options);
  return { table, setData: (next: R[]) => table.setOptions((o) => ({ ...o, data: next })) };
}

describe("the reusing row model", () => {
  it("keeps the rows of untouched records and makes new ones for changed or moved records", () => {
    const data = [0, 1, 2, 3].map((i) => ({ id: String(i), v: i }));
    const { table, setData } = tableOver(data);
    const before = table.getCoreRowModel().rows;
    expect(before.map((r) => r.getValue("v"))).toEqual([0, 1, 2, 3]);

    // row 1 changed (a copy); the others are the same objects
    setData([data[0]!, { ...data[1]!, v: 10 }, data[2]!, data[3]!]);
    const edited = table.getCoreRowModel().rows;
    expect(edited[0]).toBe(before[0]);
    expect(edited[1]).not.toBe(before[1]);
    expect(edited[1]!.getValue("v")).toBe(10);
    expect(edited[3]).toBe(before[3]);

    // row 0 removed: the others moved up and are rebuilt at their new index
    setData([data[2]!, data[3]!]);
    const moved = table.getCoreRowModel();
    expect(moved.rows.map((r) => [r.id, r.index])).toEqual([["2", 0], ["3", 1]]);
    expect(Object.keys(moved.rowsById)).toEqual(["2", "3"]);
    expect(table.getCoreRowModel()).toBe(moved);
  });
});

describe("the rows with shared methods", () => {
  type S = { id: string; name?: string; n?: number };
  const data: S[] = [
    { id: "a", name: "beta", n: 2 },
    { id: "b", name: "alpha" },
    { id: "c", name: "beta", n: 1 },
    { id: "d", name: "alpha", n: 3 },
  ];
  const columns: ColumnDef<S, unknown>[] = [
    { id: "name", accessorFn: (r) => r.name },
    { id: "n", accessorKey: "n" },
    { id: "last", accessorKey: "n", sortUndefined: "last", invertSorting: true },
  ];
  const tableWith = (coreRows: TableOptionsResolved<S>["getCoreRowModel"], sortedRows: TableOptionsResolved<S>["getSortedRowModel"], sorting: SortingState = []) =>
    createTable<S>({
      data,
      columns,
      getRowId: (r) => r.id,
      getCoreRowModel: coreRows,
      getSortedRowModel: sortedRows,
      enableMultiSort: true,
      state: { sorting, rowSelection: { c: true }, columnPinning: {}, columnVisibility: {} },
      onStateChange: () => {},
      renderFallbackValue: null,
    });

  it.each<[string, SortingState]>([
    ["one column", [{ id: "n", desc: false }]],
    ["one column down", [{ id: "n", desc: true }]],
    ["two columns", [{ id: "name", desc: false }, { id: "n", desc: true }]],
    ["missing values last, inverted", [{ id: "last", desc: false }]],
  ])("sort as the library's rows do, by %s", (_case, sorting) => {
    const ours = tableWith(reusingCoreRowModel<S>(), sortedRowModel<S>(), sorting);
    const library = tableWith(getCoreRowModel<S>(), getSortedRowModel<S>(), sorting);
    expect(ours.getRowModel().rows.map((r) => r.id)).toEqual(library.getRowModel().rows.map((r) => r.id));
    // the sorted rows are the base rows themselves
    expect(ours.getRowModel().rows.every((row) => ours.getCoreRowModel().rowsById[row.id] === row)).toBe(true);
  });

  it("answer the library's row members: values, cells of the same record, selection, and state set before", () => {
    const table = tableWith(reusingCoreRowModel<S>(), sortedRowModel<S>());
    const [a, , c] = table.getCoreRowModel().rows;
    expect([a!.getValue("name"), a!.renderValue("n"), table.getCoreRowModel().rows[1]!.renderValue("n")]).toEqual(["beta", 2, null]);
    a!.columnFilters = { name: true };
    expect(a!.getVisibleCells().map((cell) => [cell.column.id, cell.getValue(), cell.row.id === a!.id && cell.row.original === a!.original])).toEqual([
      ["name", "beta", true],
      ["n", 2, true],
      ["last", 2, true],
    ]);
    expect(a!.columnFilters).toEqual({ name: true });
    expect([a!.getIsSelected(), c!.getIsSelected(), a!.getCanSelect(), a!.subRows, a!.getParentRow()]).toEqual([false, true, true, [], undefined]);
    expect(a!.getUniqueValues("name")).toEqual(["beta"]);
  });

  it("answer a drawn column's cell as the library's row does, one kept per column until the columns are made anew", () => {
    const ours = tableWith(reusingCoreRowModel<S>(), sortedRowModel<S>());
    const library = tableWith(getCoreRowModel<S>(), getSortedRowModel<S>());
    const read = (cell: ReturnType<typeof cellOf<S>>) => [cell?.id, cell?.column.id, cell?.getValue(), cell?.renderValue(), cell?.getContext().row.original];
    for (const [i, row] of ours.getCoreRowModel().rows.entries()) {
      for (const id of ["name", "n", "last"]) expect(read(cellOf(row, id))).toEqual(read(cellOf(library.getCoreRowModel().rows[i]!, id)));
    }
    const a = ours.getCoreRowModel().rows[0]!;
    const cell = cellOf(a, "n")!;
    expect(cellOf(a, "n")).toBe(cell);
    expect(cellOf(a, "missing")).toBeUndefined();
    // new column definitions: the cell belongs to the new column
    ours.setOptions((o) => ({ ...o, columns: columns.map((c) => ({ ...c })) }));
    expect(cellOf(a, "n")).not.toBe(cell);
    expect(cellOf(a, "n")!.column).toBe(ours.getColumn("n"));
  });
});

describe("the column window", () => {
  // five columns of 100 px after 50 px of pinned columns
  const sizes = [100, 100, 100, 100, 100];
  it.each([
    ["the start of a narrow view", 0, 200, 1, { from: 0, to: 3 }],
    ["the middle", 260, 100, 1, { from: 1, to: 5 }],
    ["the end", 460, 100, 1, { from: 3, to: 5 }],
    ["a view as wide as the columns", 0, 600, 1, null],
    ["a view past the columns", 900, 100, 1, { from: 3, to: 5 }],
    ["no overscan", 260, 100, 0, { from: 2, to: 4 }],
  ])("over %s", (_case, left, width, overscan, expected) => expect(columnWindowOf(sizes, 50, left, width, overscan)).toEqual(expected));

  it("draws every column of a grid with none unpinned or no width yet", () => {
    expect(columnWindowOf([], 50, 0, 300)).toBeNull();
    expect(columnWindowOf(sizes, 50, 0, 0)).toBeNull();
  });

  it("puts spacers of the skipped columns' widths around the window, pinned columns kept", () => {
    const column = (id: string, pinned: false | "left" | "right" = false) => ({ id, style: {}, pinned, edge: false });
    const layout = [column("select", "left"), column("a"), column("b"), column("c"), column("d"), column("z", "right")];
    const shown = windowedLayout(layout, { from: 1, to: 2 });
    expect(shown.map((c) => c.id)).toEqual(["select", "__before", "b", "__after", "z"]);
    expect(shown[1]!.style.width).toBe("var(--col-a-size)");
    expect(shown[3]!.style.width).toBe("calc(var(--col-c-size) + var(--col-d-size))");
    expect(windowedLayout(layout, null)).toBe(layout);
  });
});
