import { createTable, getFilteredRowModel, type ColumnFiltersState, type Row, type TableOptionsResolved } from "@tanstack/react-table";
import { describe, expect, it, vi } from "vitest";
import { reusingCoreRowModel } from "./row-model";
import { makeSearchFilter, prepareSearchTexts, searchColumnsOf, searchingRowModel } from "./search-rows";

type R = { id: string; name: string; due: string; n: number };

const NAMES = ["Ana", "Bruno", "Carla", "Daniel", "Ana Paula", "Bianca"];
const data: R[] = Array.from({ length: 60 }, (_, i) => ({ id: String(i), name: `${NAMES[i % NAMES.length]} ${i}`, due: `2024-0${(i % 9) + 1}-1${i % 10}`, n: i * 7 }));

function tableOver(rows: R[], columnIds = ["name", "due", "n"]) {
  const columns = searchColumnsOf(columnIds.map((id) => ({ id, accessorFn: (row: R) => row[id as keyof R] })) as never);
  const state: { globalFilter: string; columnFilters: ColumnFiltersState } = { globalFilter: "", columnFilters: [] };
  const options: TableOptionsResolved<R> = {
    data: rows,
    columns: [
      { id: "name", accessorKey: "name" },
      { id: "due", accessorKey: "due" },
      { id: "n", accessorKey: "n", filterFn: (row, id, value: number) => Number(row.getValue(id)) >= value },
    ],
    getRowId: (r) => r.id,
    getCoreRowModel: reusingCoreRowModel<R>(),
    getFilteredRowModel: searchingRowModel<R>(() => columns),
    globalFilterFn: makeSearchFilter(() => columns) as never,
    getColumnCanGlobalFilter: (column) => column.id === columnIds[0],
    state,
    onStateChange: () => {},
    renderFallbackValue: null,
  };
  const table = createTable(options);
  const set = (next: Partial<typeof state>) => {
    Object.assign(state, next);
    table.setOptions((o) => ({ ...o, state: { ...state } }));
    return table.getFilteredRowModel().rows.map((r) => r.id);
  };
  // the texts made ahead and joined in blocks, as the idle pass does once the rows are drawn
  const prepare = () => {
    vi.useFakeTimers();
    try {
      prepareSearchTexts(table.getCoreRowModel().rows as never, columns);
      vi.runAllTimers();
    } finally {
      vi.useRealTimers();
    }
  };
  return { table, set, prepare };
}

/** What a plain pass over every row gives: a row holds the query in one of its cells' texts. */
const expected = (query: string) => {
  const { table } = tableOver(data);
  return table
    .getCoreRowModel()
    .rows.filter((r: Row<R>) => ["name", "due", "n"].some((id) => String(r.getValue(id)).toLowerCase().includes(query.toLowerCase()) || (id === "due" && dayFirst(r.original.due).includes(query))))
    .map((r) => r.id);
};
const dayFirst = (iso: string) => `${iso.slice(8, 10)}/${iso.slice(5, 7)}/${iso.slice(0, 4)}`;

describe("the text filter", () => {
  it.each([
    ["the texts made at the first keystroke", false],
    ["the texts made ahead", true],
  ])("gives, keystroke by keystroke and back, what a fresh pass over every row gives, with %s", (_, ahead) => {
    const { set, prepare } = tableOver(data);
    if (ahead) prepare();
    // typed forward (each query narrowing the last), then mended, then a query the last one does not hold
    for (const query of ["a", "an", "ana", "ana ", "ana p", "ana", "BRU", "b", "14", "14/0", "14/05/2024", "x"]) {
      expect(set({ globalFilter: query }), query).toEqual(expected(query));
    }
    expect(set({ globalFilter: "" })).toHaveLength(data.length);
  });

  it.each([
    ["the texts made at the first keystroke", false],
    ["the texts made ahead", true],
  ])("finds the first and the last rows, and nothing that only spans two rows' texts, with %s", (_, ahead) => {
    const rows: R[] = [
      { id: "a", name: "first", due: "", n: 1 },
      { id: "b", name: "mid", due: "", n: 2 },
      { id: "c", name: "last", due: "", n: 3 },
    ];
    const { set, prepare } = tableOver(rows);
    if (ahead) prepare();
    // each query seen first over every row, then typed on from the one before it
    for (const [query, ids] of [
      ["first", ["a"]],
      ["last", ["c"]],
      ["3", ["c"]],
      ["1mid", []],
      ["t", ["a", "c"]],
      ["i", ["a", "b"]],
      ["s", ["a", "c"]],
      ["st", ["a", "c"]],
    ] as const) {
      expect(set({ globalFilter: query }), query).toEqual(ids);
    }
  });

  it.each([
    ["the texts made at the first keystroke", false],
    ["the texts made ahead", true],
  ])("places every row's text right when a letter grows as it is lower-cased, with %s", (_, ahead) => {
    // "İ" becomes two characters in lower case: the rows after it must not shift onto their neighbours
    const rows: R[] = [
      { id: "a", name: "İİİ İzmir", due: "", n: 1 },
      { id: "b", name: "ana", due: "", n: 2 },
      { id: "c", name: "bob", due: "", n: 3 },
    ];
    const { set, prepare } = tableOver(rows);
    if (ahead) prepare();
    for (const [query, ids] of [
      ["1", ["a"]],
      ["a", ["b"]],
      ["2", ["b"]],
      ["bob", ["c"]],
      ["zmir", ["a"]],
      ["i\u0307zmir", ["a"]],
      ["ana", ["b"]],
    ] as const) {
      expect(set({ globalFilter: query }), query).toEqual(ids);
    }
  });

  it("keeps the table's row objects, and looks again once the rows change", () => {
    const rows = [...data];
    const { table, set } = tableOver(rows);
    const core = table.getCoreRowModel().rows;
    set({ globalFilter: "carla" });
    expect(table.getFilteredRowModel().rows.every((r) => core.includes(r))).toBe(true);
    // a narrower query over new rows: the new record shows though the last result did not hold it
    const renamed = rows.map((r) => (r.id === "1" ? { ...r, name: "Carla Nova" } : r));
    table.setOptions((o) => ({ ...o, data: renamed }));
    expect(set({ globalFilter: "carla n" })).toEqual(["1"]);
  });

  it.each([
    ["the texts made at the first keystroke", false],
    ["the texts made ahead", true],
  ])("hands back the same list while every row looked through still holds the query, with %s", (_, ahead) => {
    // every due date holds "2024"; every name holding "ana" holds "ana "
    const { table, set, prepare } = tableOver(data);
    if (ahead) prepare();
    const all = table.getCoreRowModel().rows;
    set({ globalFilter: "2" });
    expect(table.getFilteredRowModel().rows).toBe(all);
    set({ globalFilter: "202" });
    expect(table.getFilteredRowModel().rows).toBe(all);
    expect(set({ globalFilter: "ana" })).toEqual(expected("ana"));
    const ana = table.getFilteredRowModel().rows;
    expect(ana.length).toBeLessThan(all.length);
    // narrowed on from a list that kept every row, and on again without losing one
    set({ globalFilter: "ana " });
    expect(table.getFilteredRowModel().rows).toBe(ana);
    expect(set({ globalFilter: "ana p" })).toEqual(expected("ana p"));
  });

  it("leaves the columns' own filters to the table, the text filter with them", () => {
    const { set } = tableOver(data);
    const withTable = (() => {
      const t = tableOver(data);
      t.table.setOptions((o) => ({ ...o, getFilteredRowModel: getFilteredRowModel() }));
      return t.set({ globalFilter: "ana", columnFilters: [{ id: "n", value: 200 }] });
    })();
    expect(set({ globalFilter: "ana", columnFilters: [{ id: "n", value: 200 }] })).toEqual(withTable);
    expect(withTable.length).toBeGreaterThan(0);
    expect(withTable.every((id) => Number(id) * 7 >= 200)).toBe(true);
  });
});

describe("the texts made ahead", () => {
  it.each([
    ["made without waiting for idle time while the grid rests", true, 64 * 12, 0],
    ["left alone, even in idle time, while it scrolls", false, 0, 2],
  ])("after a grid's first draw, are %s", (_case, atRest, read, idleCalls) => {
    vi.useFakeTimers();
    // each block of rows takes 10 ms: the first slice makes four, the next ones one or two
    let now = 0;
    vi.spyOn(performance, "now").mockImplementation(() => (now += 5));
    const waiting: IdleRequestCallback[] = [];
    vi.stubGlobal("requestIdleCallback", (work: IdleRequestCallback) => waiting.push(work));
    vi.stubGlobal("cancelIdleCallback", () => {});
    const reads = vi.fn((row: R) => row.name);
    const rows = Array.from({ length: 64 * 12 }, (_, i) => ({ original: { ...data[i % data.length]!, id: String(i) }, index: i }));
    try {
      prepareSearchTexts(rows as never, searchColumnsOf([{ id: "name", accessorFn: reads as never }]), { first: true, atRest: () => atRest });
      vi.runAllTimers();
      waiting[0]?.({ didTimeout: false, timeRemaining: () => 50 });
      expect(reads).toHaveBeenCalledTimes(read);
      expect(waiting).toHaveLength(idleCalls);
    } finally {
      vi.useRealTimers();
      vi.restoreAllMocks();
      vi.unstubAllGlobals();
    }
  });
});
