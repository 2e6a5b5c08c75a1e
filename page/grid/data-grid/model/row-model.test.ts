import { createTable, type TableOptionsResolved } from "@tanstack/react-table";
import { describe, expect, it } from "vitest";
import { reusingCoreRowModel } from "./row-model";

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
