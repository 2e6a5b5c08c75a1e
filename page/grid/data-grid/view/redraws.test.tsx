// What a new page of rows draws again: only the new rows, not the header, the
// rows already shown, or a footer with no summary; a shown summary follows the rows.
import { act, render, screen } from "@testing-library/react";
import type { ColumnDef } from "@tanstack/react-table";
import { useLayoutEffect } from "react";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { laidOutElements } from "../../../core/testing/laid-out-elements";
import { DataGrid } from "../DataGrid";
import { useDataGrid, type DataGridApi } from "../use-data-grid";
import type { ColumnSummaryType } from "../model/grid-types";

interface Person {
  id: string;
  name: string;
}

const people = (from: number, to: number): Person[] => Array.from({ length: to - from }, (_, i) => ({ id: `p${from + i}`, name: `Person ${from + i}` }));

function counting() {
  const calls = { header: 0, cells: new Map<string, number>() };
  const columns: ColumnDef<Person, unknown>[] = [
    {
      id: "name",
      accessorKey: "name",
      header: () => {
        calls.header++;
        return "Name";
      },
      cell: (context) => {
        const id = (context.row.original as Person).id;
        calls.cells.set(id, (calls.cells.get(id) ?? 0) + 1);
        return String(context.getValue());
      },
    },
  ];
  return { calls, columns };
}

function Host({ data, columns, summaries }: { data: Person[]; columns: ColumnDef<Person, unknown>[]; summaries: Record<string, ColumnSummaryType> }) {
  // a host that hands fresh meta and row attributes on every render, as hosts do
  const grid = useDataGrid<Person>({
    data,
    columns,
    getRowId: (row) => row.id,
    overscan: 50,
    meta: { columnSummaries: summaries, onColumnSummaryChange: () => undefined, rowAttributes: (row) => ({ "data-person": row.id }) },
  });
  return <DataGrid grid={grid} height={400} shortcuts={false} />;
}

describe("a new page of rows", () => {
  // the page has no layout here: the grid's scroll area gets a height, so its rows are drawn
  laidOutElements(400, 800);

  it.each([
    ["no summary shown", {}],
    ["a summary shown", { name: "count-all" as const }],
  ])("draws only the new rows, with %s", (_case, summaries) => {
    const { calls, columns } = counting();
    const first = people(0, 5);
    const { rerender } = render(<Host data={first} columns={columns} summaries={summaries} />);
    const headerCalls = calls.header;
    expect(headerCalls).toBeGreaterThan(0);
    const firstCalls = first.map((p) => calls.cells.get(p.id) ?? 0);
    expect(firstCalls.every((n) => n > 0)).toBe(true);

    rerender(<Host data={[...first, ...people(5, 8)]} columns={columns} summaries={summaries} />);
    expect(calls.header).toBe(headerCalls);
    expect(first.map((p) => calls.cells.get(p.id) ?? 0)).toEqual(firstCalls);
    expect(people(5, 8).every((p) => (calls.cells.get(p.id) ?? 0) > 0)).toBe(true);
  });

  it("brings the shown summary up to date", () => {
    const { columns } = counting();
    const first = people(0, 5);
    const { rerender } = render(<Host data={first} columns={columns} summaries={{ name: "count-all" }} />);
    const cell = () => screen.getByText((_, el) => el?.getAttribute("data-slot") === "grid-summary-cell" && el.getAttribute("data-column-id") === "name");
    expect(cell().textContent).toContain("5");
    rerender(<Host data={[...first, ...people(5, 8)]} columns={columns} summaries={{ name: "count-all" }} />);
    expect(cell().textContent).toContain("8");
  });

  it("keeps the rows' places over an edit, and a row's element follows it when the rows move", () => {
    const { columns } = counting();
    let grid: DataGridApi<Person> | null = null;
    function Keyed({ data }: { data: Person[] }) {
      const made = useDataGrid<Person>({ data, columns, getRowId: (row) => row.id, meta: { rowAttributes: (row) => ({ "data-person": row.id }) } });
      useLayoutEffect(() => void (grid = made));
      return <DataGrid grid={made} height={400} shortcuts={false} />;
    }
    const first = people(0, 5);
    const { rerender } = render(<Keyed data={first} />);
    const keyOf = grid!.virtualizer.options.getItemKey;
    const element = (id: string) => document.querySelector(`[data-person="${id}"]`);
    const moved = element("p3");
    // an edit: a new list with the same ids in the same order places no row again
    rerender(<Keyed data={first.map((p) => (p.id === "p1" ? { ...p, name: "Renamed" } : p))} />);
    expect(grid!.virtualizer.options.getItemKey).toBe(keyOf);
    // the same rows in another order: each row keeps its element
    rerender(<Keyed data={[...first].reverse()} />);
    expect(grid!.virtualizer.options.getItemKey).not.toBe(keyOf);
    expect(element("p3")).toBe(moved);
    expect(element("p3")?.textContent).toContain("Person 3");
  });
});

// rows of 40 px in a scroll area of 400 px
const IN_VIEW = 10;
const rowIds = () => [...document.querySelectorAll('[data-slot="grid-row"]')].map((el) => el.getAttribute("data-row-id"));

describe("a keystroke of the text filter", () => {
  // the page's idle moments come when the test says
  const idleWork: ((deadline: IdleDeadline) => void)[] = [];
  const deadline: IdleDeadline = { didTimeout: false, timeRemaining: () => 50 };
  const idleMoment = () => act(() => idleWork.splice(0).forEach((work) => work(deadline)));
  beforeAll(() => {
    vi.spyOn(HTMLElement.prototype, "clientHeight", "get").mockReturnValue(400);
    vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockReturnValue(800);
    vi.stubGlobal("requestIdleCallback", (work: (deadline: IdleDeadline) => void) => idleWork.push(work));
    vi.stubGlobal("cancelIdleCallback", () => undefined);
  });
  afterAll(() => {
    vi.restoreAllMocks();
    vi.unstubAllGlobals();
  });

  it("draws the grid once, also when it sorts, and the rows follow", async () => {
    const { columns } = counting();
    const seen = { draws: 0, grid: null as DataGridApi<Person> | null };
    const data = people(0, 20);
    function Searching({ drawn }: { drawn: (grid: DataGridApi<Person>) => void }) {
      const grid = useDataGrid<Person>({ data, columns, getRowId: (row) => row.id, enableSearch: true });
      useLayoutEffect(() => drawn(grid));
      return <DataGrid grid={grid} height={400} shortcuts={false} />;
    }
    const drawn = (grid: DataGridApi<Person>) => {
      seen.draws++;
      seen.grid = grid;
    };
    render(<Searching drawn={drawn} />);
    for (const [change, ids] of [
      [() => seen.grid!.search!.onSearch("person 1"), ["p1", ...Array.from({ length: 10 }, (_, i) => `p1${i}`)]],
      [() => seen.grid!.table.getColumn("name")!.toggleSorting(true), ["p19", "p18", "p17", "p16", "p15", "p14", "p13", "p12", "p11", "p10", "p1"]],
      [() => seen.grid!.search!.onSearch("person 12"), ["p12"]],
    ] as const) {
      const before = seen.draws;
      await act(async () => change());
      expect(seen.draws - before).toBe(1);
      // the rows in view at once, those kept ready beyond its edge once the page is idle
      expect(rowIds()).toEqual(ids.slice(0, IN_VIEW));
      idleMoment();
      expect(rowIds()).toEqual(ids);
    }
  });

  it("leaves the rows of the grid's own cells beyond the view as they were until the page is idle", async () => {
    const columns: ColumnDef<Person, unknown>[] = [{ id: "name", accessorKey: "name", header: "Name", meta: { label: "Name", cell: { variant: "short-text" } } }];
    let grid: DataGridApi<Person> | null = null;
    function Searching() {
      const made = useDataGrid<Person>({ data: people(0, 20), columns, getRowId: (row) => row.id, enableSearch: true });
      useLayoutEffect(() => void (grid = made));
      return <DataGrid grid={made} height={400} shortcuts={false} />;
    }
    render(<Searching />);
    const beyond = () => document.querySelector<HTMLElement>(`[data-slot="grid-row"][data-row-index="${IN_VIEW}"]`)!;
    const element = beyond();
    expect(element.textContent).toBe("Person 10");
    await act(async () => grid!.search!.onSearch("person 1"));
    // the row beyond the view is the one drawn there before, untouched; no other row's element was taken down
    expect(rowIds()).toEqual(["p1", ...Array.from({ length: 9 }, (_, i) => `p1${i}`), "p10"]);
    expect(beyond()).toBe(element);
    expect(element.textContent).toBe("Person 10");
    idleMoment();
    expect(rowIds()).toEqual(["p1", ...Array.from({ length: 10 }, (_, i) => `p1${i}`)]);
    expect(beyond()).toBe(element);
    expect(element.textContent).toBe("Person 19");
  });

  it("draws the focused row beyond the view with the rows in view", async () => {
    const { columns } = counting();
    let grid: DataGridApi<Person> | null = null;
    function Sorting() {
      const made = useDataGrid<Person>({ data: people(0, 20), columns, getRowId: (row) => row.id });
      useLayoutEffect(() => void (grid = made));
      return <DataGrid grid={made} height={400} shortcuts={false} />;
    }
    render(<Sorting />);
    // the focus put there without scrolling to it
    await act(async () => grid!.store.set("focusedCell", { rowIndex: IN_VIEW + 1, columnId: "name" }));
    await act(async () => grid!.table.getColumn("name")!.toggleSorting(true));
    const descending = people(0, 20).map((p) => p.id).reverse();
    expect(rowIds()).toEqual([...descending.slice(0, IN_VIEW), descending[IN_VIEW + 1]]);
    idleMoment();
    expect(rowIds()).toEqual(descending.slice(0, IN_VIEW + 6));
  });
});
