// Rows of the grid's own cells reuse the elements of the rows that left
// their place; an open editor stays with its record all the same; rows of a
// host's cells keep their elements with their records; a scroll draws the
// rows coming into view in the elements of those that left.
import { act, fireEvent, render } from "@testing-library/react";
import type { ColumnDef } from "@tanstack/react-table";
import { useLayoutEffect } from "react";
import { describe, expect, it } from "vitest";
import { laidOutElements } from "../../../core/testing/laid-out-elements";
import { DataGrid } from "../DataGrid";
import { useDataGrid, type DataGridApi } from "../use-data-grid";
import { RowSlots } from "./row-slots";

interface Person {
  id: string;
  name: string;
}

const own: ColumnDef<Person, unknown>[] = [{ id: "name", accessorKey: "name", header: "Name", meta: { cell: { variant: "short-text" } } }];
const hosts: ColumnDef<Person, unknown>[] = [{ id: "name", accessorKey: "name", header: "Name", cell: (context) => String(context.getValue()) }];
const people: Person[] = ["Ana", "Bia", "Caio", "Davi"].map((name, i) => ({ id: `p${i}`, name }));

const shown: { api: DataGridApi<Person> | null } = { api: null };
function Host({ columns }: { columns: ColumnDef<Person, unknown>[] }) {
  const grid = useDataGrid<Person>({ data: people, columns, getRowId: (row) => row.id, enableSearch: true });
  useLayoutEffect(() => {
    shown.api = grid;
  });
  return <DataGrid grid={grid} height={400} shortcuts={false} />;
}

const rowAt = (container: HTMLElement, index: number) => container.querySelector<HTMLElement>(`[data-slot="grid-row"][data-row-index="${index}"]`);
const frame = () => new Promise<void>((resolve) => requestAnimationFrame(() => resolve()));

describe("the rows' elements under a new filter result", () => {
  laidOutElements(400, 800);

  it.each([
    ["the grid's own cells", "the place's element", own],
    ["a host's cells", "its record's element", hosts],
  ])("with %s, the row shown first is drawn in %s", (_case, _element, columns) => {
    const { container } = render(<Host columns={columns} />);
    const first = rowAt(container, 0)!;
    const davi = container.querySelector<HTMLElement>('[data-row-id="p3"]')!;
    act(() => shown.api!.search!.onSearch("davi"));
    const now = rowAt(container, 0)!;
    expect(now.dataset.rowId).toBe("p3");
    expect(now.textContent).toBe("Davi");
    expect(now).toBe(columns === own ? first : davi);
  });

  it("opens the editor of the record now at the edited place, not the draft typed for the one before", async () => {
    const { container } = render(<Host columns={own} />);
    act(() => shown.api!.actions.startEditing({ rowIndex: 0, columnId: "name" }));
    await act(frame);
    const editor = () => rowAt(container, 0)!.querySelector("input")!;
    fireEvent.change(editor(), { target: { value: "Ana's draft" } });
    act(() => shown.api!.search!.onSearch("bia"));
    expect(rowAt(container, 0)!.dataset.rowId).toBe("p1");
    expect(editor().value).toBe("Bia");
  });
});

describe("the slots of the rows a scroll shows", () => {
  const slots = new RowSlots();
  const keysOf = (from: number, to: number) => slots.place(Array.from({ length: to - from + 1 }, (_, i) => ({ index: from + i }))).map(({ key }) => key);

  it("draws the rows coming into view in the elements of those that left, as the count shown goes up and down", () => {
    let shown = new Set(keysOf(0, 4));
    for (const [from, to] of [[1, 4], [2, 6], [3, 6], [5, 9], [6, 9], [20, 24]]) {
      const keys = keysOf(from!, to!);
      const built = keys.filter((key) => !shown.has(key));
      // an element is built only for a row beyond the count shown before
      expect(built.length).toBe(Math.max(0, keys.length - shown.size));
      expect(new Set(keys).size).toBe(keys.length);
      shown = new Set(keys);
    }
  });
});
