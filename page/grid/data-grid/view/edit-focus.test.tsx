// A double click on a cell that was not focused: the cell's focus, which
// lands a frame after the first press, does not pull the focus out of the
// editor the second press opened.
import { fireEvent, render } from "@testing-library/react";
import type { ColumnDef } from "@tanstack/react-table";
import { describe, expect, it } from "vitest";
import { laidOutElements } from "../../../core/testing/laid-out-elements";
import { DataGrid } from "../DataGrid";
import { useDataGrid } from "../use-data-grid";

interface Person {
  id: string;
  name: string;
}

const columns: ColumnDef<Person, unknown>[] = [{ id: "name", accessorKey: "name", header: "Name", meta: { cell: { variant: "short-text" } } }];

function Host() {
  const grid = useDataGrid<Person>({ data: [{ id: "p1", name: "Ana" }], columns, getRowId: (row) => row.id });
  return <DataGrid grid={grid} height={400} shortcuts={false} />;
}

const frame = () => new Promise<void>((resolve) => requestAnimationFrame(() => resolve()));

describe("a double click on a cell", () => {
  laidOutElements(400, 800);

  it("leaves the focus in the editor it opened", async () => {
    const { container } = render(<Host />);
    const cell = container.querySelector<HTMLElement>('[data-slot="grid-cell"][data-column-id="name"]')!;
    fireEvent.mouseDown(cell);
    fireEvent.mouseUp(cell);
    fireEvent.click(cell);
    fireEvent.mouseDown(cell);
    fireEvent.mouseUp(cell);
    fireEvent.click(cell);
    fireEvent.doubleClick(cell);
    await frame();
    await frame();
    const editor = container.querySelector('[data-slot="grid-cell"][data-column-id="name"] input, [data-slot="grid-cell"][data-column-id="name"] textarea');
    expect(editor).not.toBeNull();
    expect(document.activeElement).toBe(editor);
  });
});
