// The list on the data grid: summaries kept per board column, a row drawn
// again when a field value changes, the values field columns summarise, and
// the file fields' cells with the files still being stored.
import { describe, expect, it } from "vitest";
import { columnSummariesKey, readColumnSummaries } from "./column-summaries";
import { listGridColumns } from "./list-grid-columns";
import { listRowMaker, rowVersion, toListRow, type ListRow } from "./list-row";
import type { GridColumnMeta, InputCard } from "../../grid";
import { nextPending, withPendingFiles } from "./file-cells";
import { LIST_COLUMNS } from "./table-columns";

const storage = (text: string | null) => ({ getItem: (key: string) => (key === columnSummariesKey(7) ? text : null) });

describe("column summaries", () => {
  it.each([
    ["a stored map", '{"title":"count-all","input_4":"sum"}', { title: "count-all", input_4: "sum" }],
    ["nothing stored", null, {}],
    ["text that is no JSON", "{oops", {}],
    ["a list instead of a map", '["count-all"]', {}],
    ["entries that are no summary name", '{"title":3,"dueDate":"date-latest"}', { dueDate: "date-latest" }],
  ])("read from %s", (_case, text, expected) => expect(readColumnSummaries(7, storage(text))).toEqual(expected));

  it("are kept under columnSummaries_{columnId}", () => expect(columnSummariesKey(12)).toBe("columnSummaries_12"));
});

const row = (inputs: Record<string, unknown>[]) => toListRow({ id: 3, uuid: "u-3", title: "Mapear", inputs }, { id: 7, name: "Backlog" });
const field = (id: number, type: string): InputCard => ({ id, name: `f${id}`, type, option_selects: [] }) as unknown as InputCard;

describe("field columns", () => {
  it("draw a row again when one of its values changes, and not otherwise", () => {
    const base = row([{ input_card_id: 4, content: "Acme" }]);
    expect(rowVersion(row([{ input_card_id: 4, content: "Acme" }]))).toBe(rowVersion(base));
    expect(rowVersion(row([{ input_card_id: 4, content: "Beta" }]))).not.toBe(rowVersion(base));
    expect(rowVersion(row([{ input_card_id: 4, content: "null", option_select_id: 9 }]))).not.toBe(rowVersion(base));
  });

  it.each([
    ["a text", field(4, "text"), [{ input_card_id: 4, content: "Acme" }], "Acme"],
    ["no value", field(4, "text"), [{ input_card_id: 4, content: "null" }], null],
    ["a blank value", field(4, "text"), [{ input_card_id: 4, content: "  " }], null],
    ["a number, as a number", field(5, "number"), [{ input_card_id: 5, content: "12.5" }], 12.5],
    ["an option, by its text", field(6, "select"), [{ input_card_id: 6, content: "null", option_select_id: 2, option_select: { content: "Alta" } }], "Alta"],
    ["a card without the field", field(8, "text"), [{ input_card_id: 4, content: "Acme" }], null],
  ])("summarise %s", (_case, f, inputs, expected) => {
    const columns = listGridColumns(LIST_COLUMNS.slice(0, 2), [f], ((_key: string, fallback: string) => fallback) as never);
    const def = columns.find((c) => c.id === `input_${f.id}`) as { accessorFn: (r: unknown, i: number) => unknown };
    expect(def.accessorFn(row(inputs), 0)).toEqual(expected);
  });

  it("come after the list's own fields, select and title first", () => {
    const columns = listGridColumns(LIST_COLUMNS, [field(4, "text"), field(5, "date")], ((_key: string, fallback: string) => fallback) as never);
    expect(columns.map((c) => c.id)).toEqual(["select", "title", "description", "label_cards_active", "createdAt", "dueDate", "priority", "responsable", "input_4", "input_5"]);
    expect((columns.at(-1)!.meta as { dataType?: string }).dataType).toBe("date");
  });
});

describe("rows of a column's pages", () => {
  const entry = (id: number) => ({ card: { id, uuid: `u-${id}`, title: `Card ${id}` } });
  it("keep the rows of the entries already shown when a page arrives, and are made again for another column", () => {
    const rowsOf = listRowMaker();
    const column = { id: 7, name: "Backlog" };
    const first = [entry(1), entry(2)];
    const before = rowsOf(first, column);
    const after = rowsOf([...first, entry(3)], column);
    expect(after.slice(0, 2)).toEqual(before);
    expect(after[0]).toBe(before[0]);
    expect(after[1]).toBe(before[1]);
    expect(after[2]!.title).toBe("Card 3");
    const renamed = rowsOf(first, { id: 7, name: "Entrada" });
    expect(renamed[0]).not.toBe(before[0]);
    expect(renamed[0]!.pipelineName).toBe("Entrada");
  });
});

describe("file field columns", () => {
  const file = (id: number, name: string) => ({ id, input_card_id: 9, path: `files/${name}`, name, extension: "pdf", type: "application/pdf", size_bytes: 10 });
  const fileField = field(9, "file");
  const columnOf = () => listGridColumns(LIST_COLUMNS.slice(0, 2), [fileField], ((_key: string, fallback: string) => fallback) as never).at(-1)!;
  const accessor = (def: unknown) => (def as { accessorFn: (r: ListRow) => unknown }).accessorFn;

  it("are the grid's file cells, up to 10 MiB a file and 10 files, holding the card's stored files", () => {
    const def = columnOf();
    expect((def.meta as GridColumnMeta).cell).toMatchObject({ variant: "file", maxFileSize: 10 * 1024 * 1024, maxFiles: 10 });
    const r = row([{ input_card_id: 9, value: "a.pdf", files: [file(5, "a.pdf")] }]);
    const read = accessor(def);
    expect(read(r)).toEqual([{ id: "5", name: "a.pdf", size: 10, type: "application/pdf" }]);
    // the same inputs give the same value, so the cell is not drawn again
    expect(read(r)).toBe(read(r));
  });

  it("show a cell's pending files while they are stored, and the row is drawn again for them and for new files", () => {
    const r = row([{ input_card_id: 9, value: "a.pdf", files: [file(5, "a.pdf")] }]);
    const placeholder = { id: "tmp", name: "b.pdf", size: 3, type: "", uploading: true };
    let pending = nextPending(new Map(), r, "input_9", [placeholder]);
    const [shown] = withPendingFiles([r], pending);
    expect(accessor(columnOf())(shown!)).toEqual([placeholder]);
    expect(rowVersion(shown!)).not.toBe(rowVersion(r));
    expect(rowVersion(row([{ input_card_id: 9, value: "a.pdf", content: "null", files: [file(5, "a.pdf"), file(6, "b.pdf")] }]))).not.toBe(
      rowVersion(row([{ input_card_id: 9, value: "a.pdf", content: "null", files: [file(5, "a.pdf")] }])),
    );
    // once none is a placeholder the row shows the card's files again, and rows without pending files keep their identity
    pending = nextPending(pending, r, "input_9", [{ id: "6", name: "b.pdf", size: 3, type: "" }]);
    expect(pending.size).toBe(0);
    expect(withPendingFiles([r], pending)[0]).toBe(r);
    expect(nextPending(pending, r, "input_9", [])).toBe(pending);
  });
});
