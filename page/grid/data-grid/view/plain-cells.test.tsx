// A cell whose plain look is one truncated line is that line itself, with
// the variant's shown text; text that needs the clamp (right to left, or in
// a right-to-left grid) keeps its own element.
import { render } from "@testing-library/react";
import type { ColumnDef } from "@tanstack/react-table";
import { describe, expect, it } from "vitest";
import { laidOutElements } from "../../../core/testing/laid-out-elements";
import { DataGrid } from "../DataGrid";
import type { GridCellConfig } from "../model/grid-types";
import { useDataGrid } from "../use-data-grid";

interface Row {
  id: string;
  value: unknown;
}

function Host({ config, value, dir }: { config: GridCellConfig; value: unknown; dir: "ltr" | "rtl" }) {
  const columns: ColumnDef<Row, unknown>[] = [{ id: "value", accessorKey: "value", header: "Value", meta: { cell: config } }];
  const grid = useDataGrid<Row>({ data: [{ id: "r0", value }], columns, getRowId: (row) => row.id, dir });
  return <DataGrid grid={grid} height={400} shortcuts={false} />;
}

const options = [{ value: "dev", label: "Developer" }];

describe("a cell's plain line", () => {
  laidOutElements(400, 800);

  it.each([
    ["short text", { variant: "short-text" }, "Ana Lima", "ltr", "Ana Lima", null],
    ["a number", { variant: "number" }, 42, "ltr", "42", null],
    ["a select's label", { variant: "select", options }, "dev", "ltr", "Developer", null],
    ["a date", { variant: "date" }, "2024-03-05", "ltr", new Intl.DateTimeFormat().format(new Date(2024, 2, 5)), null],
    ["right-to-left text", { variant: "short-text" }, "שלום", "ltr", "שלום", "line-clamp-1"],
    ["text in a right-to-left grid", { variant: "short-text" }, "Ana Lima", "rtl", "Ana Lima", "rtl:line-clamp-1"],
  ] as const)("%s", (_case, config, value, dir, text, clamp) => {
    const { container } = render(<Host config={config as GridCellConfig} value={value} dir={dir} />);
    const cell = container.querySelector<HTMLElement>('[data-slot="grid-cell"][data-column-id="value"]')!;
    expect(cell.textContent).toBe(text);
    if (clamp === null) {
      expect(cell.children).toHaveLength(0);
      expect(cell.className).toContain("truncate");
    } else {
      expect(cell.firstElementChild!.className).toContain(clamp);
    }
  });
});
