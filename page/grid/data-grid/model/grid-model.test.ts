import { describe, expect, it, vi } from "vitest";
import type { TFunction } from "i18next";
import { cellsToTsv, convertPasted } from "./clipboard";
import { createGridActions, type GridHostCallbacks } from "./grid-actions";
import { createGridStore } from "./grid-store";
import { cellKey, type GridColumnMeta } from "./grid-types";
import { gridKeyAction, type KeyContext } from "./keyboard-map";
import { computeSummary } from "./summaries";
import { searchTextOf } from "./search-text";

const t = ((_key: string, fallback: string) => fallback) as unknown as TFunction;

describe("paste conversion", () => {
  const options = [
    { value: "dev", label: "Developer" },
    { value: "qa", label: "QA" },
  ];
  it.each([
    ["number", "", { ok: true, value: null }],
    ["number", "12.5", { ok: true, value: 12.5 }],
    ["number", "x", { ok: false }],
    ["checkbox", "", { ok: true, value: false }],
    ["checkbox", "YES", { ok: true, value: true }],
    ["checkbox", "Unchecked", { ok: true, value: false }],
    ["checkbox", "x", { ok: false }],
    ["date", "", { ok: true, value: null }],
    ["date", "2024-05-10", { ok: true, value: "2024-05-10" }],
    ["date", "not a day", { ok: false }],
    ["select", "", { ok: true, value: "" }],
    ["select", "developer", { ok: true, value: "dev" }],
    ["select", "QA", { ok: true, value: "qa" }],
    ["select", "Manager", { ok: false }],
    ["multi-select", "", { ok: true, value: [] }],
    ["multi-select", '["dev","qa"]', { ok: true, value: ["dev", "qa"] }],
    ["multi-select", "Developer, nobody", { ok: true, value: ["dev"] }],
    ["multi-select", "nobody, none", { ok: false }],
    ["file", "", { ok: true, value: [] }],
    ["file", '[{"id":"1","name":"a.pdf","size":3,"type":"application/pdf"}]', { ok: true, value: [{ id: "1", name: "a.pdf", size: 3, type: "application/pdf" }] }],
    ["file", "a.pdf", { ok: false }],
    ["file", '[{"x":1}]', { ok: false }],
    ["url", "", { ok: true, value: "" }],
    ["url", "https://example.com/a", { ok: true, value: "https://example.com/a" }],
    ["url", "example.com/path", { ok: true, value: "example.com/path" }],
    ["url", "[1]", { ok: false }],
    ["url", "just words", { ok: false }],
    ["short-text", "TRUE", { ok: true, value: "Checked" }],
    ["short-text", "false", { ok: true, value: "Unchecked" }],
    ["short-text", '["a","b"]', { ok: true, value: "a, b" }],
    ["short-text", '[{"id":"1","name":"a.pdf","size":3,"type":"x"},{"id":"2","name":"b.png","size":3,"type":"x"}]', { ok: true, value: "a.pdf, b.png" }],
    ["short-text", "plain", { ok: true, value: "plain" }],
  ] as const)("%s ← %j", (variant, text, expected) => {
    expect(convertPasted(text, { variant, options })).toEqual(expected);
  });

  it("turns an ISO day in a text column into the platform's short local date", () => {
    expect(convertPasted("2024-05-10", { variant: "long-text" })).toEqual({ ok: true, value: new Date(2024, 4, 10).toLocaleDateString() });
  });
});

describe("copy", () => {
  const rows = [
    { a: "a1", b: "b1" },
    { a: "a2", b: "b2" },
  ];
  const source = { rowAt: (r: number) => rows[r], readerOf: (c: string) => (row: unknown) => (row as Record<string, string>)[c], metaOf: () => undefined };

  it("keeps the columns in the order they were first selected, empty where not selected", () => {
    expect(cellsToTsv([cellKey(0, "b"), cellKey(1, "a")], source, true)).toEqual({ text: "b1\t\n\ta2", count: 2 });
  });

  it("B1 then Ctrl-click A2 copies b1 over a2 in the columns B, A", async () => {
    const written: string[] = [];
    const { actions } = harness(rows, ["a", "b"], { writeClipboard: async (text) => void written.push(text) });
    actions.onCellClick(0, "b");
    actions.onCellClick(1, "a", { ctrlKey: true });
    await actions.copy();
    expect(written).toEqual(["b1\t\n\ta2"]);
  });

  it("Ctrl+A then Ctrl-clicks copy, clear and delete rows by what is left, columns in the order they now first occur", async () => {
    const written: string[] = [];
    const onDataChange = vi.fn();
    const onRowsDelete = vi.fn();
    const grid = harness(rows.map((r, id) => ({ id, ...r })), ["a", "b"], { writeClipboard: async (text) => void written.push(text), onDataChange, onRowsDelete });
    grid.actions.selectAll();
    // a1 and a2 out, a2 back in: it now follows b2
    for (const [r, c] of [[0, "a"], [1, "a"], [1, "a"]] as const) grid.actions.onCellClick(r, c, { ctrlKey: true });
    expect(grid.store.get().selectionState.selectedCells.size).toBe(3);
    await grid.actions.copy();
    expect(written).toEqual(["b1\t\nb2\ta2"]);
    grid.actions.onCellClick(0, "b", { ctrlKey: true });
    expect(grid.actions.actedRowIndices()).toEqual([1]);
    await grid.actions.deleteRows();
    expect(onRowsDelete.mock.calls[0]![1]).toEqual([1]);
    grid.actions.selectAll();
    grid.actions.onCellClick(1, "b", { ctrlKey: true });
    grid.actions.clear();
    expect(onDataChange.mock.calls.at(-1)![0]).toEqual([{ id: 0, a: "", b: "" }, { id: 1, a: "", b: "b2" }]);
  });

  it("uses the column's clipboard value when copying but not when cutting, and writes lists as JSON", () => {
    const metas: Record<string, GridColumnMeta> = { a: { clipboardValue: (v) => `<${String(v)}>` }, b: { cell: { variant: "multi-select" } } };
    const data = [{ a: "x", b: ["p", "q"] }];
    const from = { rowAt: (r: number) => data[r], readerOf: (c: string) => (row: unknown) => (row as Record<string, unknown>)[c], metaOf: (c: string) => metas[c] };
    expect(cellsToTsv([cellKey(0, "a"), cellKey(0, "b")], from, true).text).toBe('<x>\t["p","q"]');
    expect(cellsToTsv([cellKey(0, "a")], from, false).text).toBe("x");
  });
});

describe("summaries", () => {
  const rows = [{ date_conclusion: "2024-01-01", progress: null }, { date_conclusion: null, progress: "50" }, { date_conclusion: null, progress: null }];
  it.each([
    ["percent-group-completed", "33.3%"],
    ["count-group-in-progress", "1"],
    ["count-group-pending", "1"],
  ] as const)("%s over three cards", (type, value) => {
    expect(computeSummary(type, rows.map(() => null), rows)?.value).toBe(value);
  });

  it.each([
    ["sum", [1, 2, "3", null, ""], "6"],
    ["average", [1, 2], "1.50"],
    ["median", [3, 1, 2], "2"],
    ["median", [1, 2, 3, 4], "2.50"],
    ["min", [4, -1, 9], "-1"],
    ["range", [4, -1, 9], "10"],
    ["count-values", [["a", "b"], "x", null, ""], "3"],
    ["count-unique", [[{ id: 1 }, { id: 2 }], { id: 1 }, "a", "a"], "3"],
    ["count-empty", [null, "", [], "x"], "3"],
    ["percent-non-empty", [null, "x", "y"], "66.7%"],
    ["date-range", ["2024-05-01", "2024-05-10"], "9 days"],
  ] as const)("%s of %j is %s", (type, values, expected) => {
    expect(computeSummary(type, values as readonly unknown[], values as readonly unknown[])?.value).toBe(expected);
  });

  it("has nothing to say about numbers when there are none, and shares of no rows are 0%", () => {
    expect(computeSummary("sum", ["a", null], ["a", null])).toBeNull();
    expect(computeSummary("percent-empty", [], [])?.value).toBe("0%");
  });
});

describe("keyboard map", () => {
  const idle: KeyContext = { editing: false, searchOpen: false, enableSearch: true, readOnly: false, enablePaste: true, rtl: false };
  it.each([
    [{ key: "f", ctrlKey: true }, idle, { type: "search-open" }],
    [{ key: "a" }, { ...idle, searchOpen: true }, { type: "swallow" }],
    [{ key: "Escape" }, { ...idle, searchOpen: true }, { type: "search-close" }],
    [{ key: "Enter" }, { ...idle, editing: true }, { type: "edit-stop", move: "down" }],
    [{ key: "Tab", shiftKey: true }, { ...idle, editing: true }, { type: "edit-stop", move: "left" }],
    [{ key: "a", metaKey: true }, idle, { type: "select-all" }],
    [{ key: "c", ctrlKey: true }, idle, { type: "copy" }],
    [{ key: "x", ctrlKey: true }, { ...idle, readOnly: true }, null],
    [{ key: "v", ctrlKey: true }, { ...idle, enablePaste: false }, null],
    [{ key: "Backspace", ctrlKey: true }, idle, { type: "delete-rows" }],
    [{ key: "Delete" }, idle, { type: "clear" }],
    [{ key: "F2" }, idle, { type: "edit-start" }],
    [{ key: "Enter", shiftKey: true }, idle, { type: "insert-row" }],
    [{ key: "ArrowLeft", shiftKey: true }, idle, { type: "move", to: "left", extend: true }],
    [{ key: "ArrowLeft" }, { ...idle, rtl: true }, { type: "move", to: "right", extend: false }],
    [{ key: "ArrowUp", ctrlKey: true }, idle, { type: "move", to: "first-row", extend: false }],
    [{ key: "ArrowRight", ctrlKey: true, shiftKey: true }, idle, { type: "move", to: "last-column", extend: true }],
    [{ key: "Home", ctrlKey: true }, idle, { type: "move", to: "first-cell", extend: false }],
    [{ key: "End" }, idle, { type: "move", to: "last-column", extend: false }],
    [{ key: "ArrowDown", altKey: true }, idle, { type: "move", to: "page-down", extend: false }],
    [{ key: "PageDown" }, idle, { type: "move", to: "page-down", extend: false }],
    [{ key: "PageUp", altKey: true }, idle, { type: "move", to: "columns-left", extend: false }],
    [{ key: "Tab" }, idle, { type: "move", to: "right", extend: false }],
    [{ key: " " }, { ...idle, focusedIsCheckbox: true }, { type: "toggle" }],
    [{ key: "q" }, idle, { type: "edit-start", initial: "q" }],
    [{ key: "q" }, { ...idle, readOnly: true }, null],
    [{ key: "Escape" }, idle, { type: "escape" }],
  ] as const)("%j", (press, context, action) => {
    expect(gridKeyAction(press, context)).toEqual(action);
  });
});

function harness<T extends Record<string, unknown>>(data: T[], columns: string[], extra: { shown?: (rows: T[]) => T[]; writeClipboard?: (text: string) => Promise<void>; readClipboard?: () => Promise<string>; onDataChange?: (rows: T[]) => void; onRowsAdd?: (count: number) => void; onRowsDelete?: (rows: T[], indices: number[]) => void; files?: Pick<GridHostCallbacks<T>, "onFilesUpload" | "onFilesDelete">; onError?: (text: string) => void } = {}) {
  const store = createGridStore();
  let current = data;
  const actions = createGridActions<T>({
    store,
    data: () => current,
    rows: () => (extra.shown ? extra.shown(current) : current),
    rowIdOf: (row) => String(row.id),
    columnIds: () => columns,
    metaOf: () => undefined,
    readerOf: (id) => (row) => row[id],
    host: () => ({ onDataChange: (next) => ((current = next), extra.onDataChange?.(next)), enablePaste: true, ...(extra.onRowsAdd ? { onRowsAdd: extra.onRowsAdd } : {}), ...(extra.onRowsDelete ? { onRowsDelete: extra.onRowsDelete } : {}), ...extra.files }),
    rowSelection: () => store.get().rowSelection,
    focusElement: () => {},
    scrollIntoView: () => {},
    pageSize: () => 10,
    writeClipboard: extra.writeClipboard ?? (async () => {}),
    readClipboard: extra.readClipboard ?? (async () => ""),
    notify: { success: () => {}, error: (text) => extra.onError?.(text) },
    t,
  });
  return { store, actions, data: () => current };
}

describe("changes handed to the host", () => {
  it("a grid filtered to 3 of 10 rows hands the host all 10, the changed one a copy", () => {
    const data = Array.from({ length: 10 }, (_, i) => ({ id: i, name: `n${i}` }));
    const onDataChange = vi.fn();
    const { actions } = harness(data, ["name"], { shown: (rows) => rows.filter((r) => r.id % 4 === 1), onDataChange });
    actions.applyUpdates({ rowIndex: 1, columnId: "name", value: "changed" });
    const handed = onDataChange.mock.calls[0]![0] as typeof data;
    expect(handed).toHaveLength(10);
    expect(handed[5]).toEqual({ id: 5, name: "changed" });
    expect(handed[5]).not.toBe(data[5]);
    expect(handed.filter((r, i) => r !== data[i])).toHaveLength(1);
  });

  it("a paste over cut cells keeps what it wrote and clears the rest of the cut", async () => {
    const data = [{ id: 0, a: "x", b: "y" }, { id: 1, a: "", b: "" }];
    const onDataChange = vi.fn();
    const { actions, store } = harness(data, ["a", "b"], { onDataChange });
    store.set("selectionState", { selectedCells: new Set([cellKey(0, "a"), cellKey(0, "b")]), selectionRange: null, isSelecting: false });
    await actions.cut();
    store.set("pasteDialog", { open: false, rowsNeeded: 0, clipboardText: "p" });
    actions.focusCell(0, "a");
    await actions.paste(false);
    // "a" took the paste, "b" was cut and is now empty
    expect(onDataChange).toHaveBeenCalledTimes(1);
    expect(onDataChange.mock.calls[0]![0][0]).toEqual({ id: 0, a: "p", b: "" });
    expect(store.get().cutCells.size).toBe(0);
  });

  it("a paste running past the last row asks for rows and fills them once added", async () => {
    const data = [{ id: 0, a: "" }, { id: 1, a: "" }];
    const onDataChange = vi.fn();
    let added = false;
    const { actions, store } = harness(data, ["a"], {
      onDataChange,
      readClipboard: async () => "p\nq\nr",
      onRowsAdd: (count) => {
        added = count === 2;
      },
      shown: (rows) => (added ? [...rows, { id: 2, a: "" }, { id: 3, a: "" }] : rows),
    });
    actions.focusCell(1, "a");
    await actions.paste();
    expect(store.get().pasteDialog).toEqual({ open: true, rowsNeeded: 2, clipboardText: "p\nq\nr" });
    expect(onDataChange).not.toHaveBeenCalled();
    await actions.paste(true);
    expect(store.get().pasteDialog.open).toBe(false);
    expect(onDataChange).toHaveBeenCalledTimes(1);
  });
});

describe("the store", () => {
  it("ignores identical writes and tells its listeners once per microtask", async () => {
    const store = createGridStore();
    const heard = vi.fn();
    store.subscribe(heard);
    const same = store.get().sorting;
    store.set("sorting", same);
    await Promise.resolve();
    expect(heard).not.toHaveBeenCalled();
    store.set("searchQuery", "a");
    store.set("searchQuery", "ab");
    store.batch(() => store.set("searchOpen", true));
    await Promise.resolve();
    expect(heard).toHaveBeenCalledTimes(1);
  });
});

describe("search text", () => {
  it.each([
    [new Date(2024, 4, 10), "10/05/2024"],
    ["2024-05-10", "10/05/2024"],
    [[{ user: { name: "Ana" } }, { label: { name: "Urgente" } }], "Ana Urgente"],
    // items without a name leave no gap between the names around them
    [["alfa", null, {}, "beta"], "alfa beta"],
    [null, ""],
  ] as const)("%j is found as %s", (value, part) => {
    expect(searchTextOf(value)).toContain(part);
  });
});

describe("files taken into a file cell", () => {
  const file = (name: string) => new File(["x"], name, { type: "text/plain" });
  const stored = (id: string, name: string) => ({ id, name, size: 1, type: "text/plain", url: `https://files.test/${id}` });
  const namesIn = (rows: Record<string, unknown>[], id: number) => ((rows.find((r) => r.id === id)!.files as { name: string; uploading?: boolean }[]) ?? []).map((f) => `${f.name}${f.uploading ? "…" : ""}`);

  it("show placeholders while the host uploads them, then the stored records, on the row they were dropped on after the rows moved", async () => {
    let finish: (records: ReturnType<typeof stored>[]) => void = () => {};
    const onFilesUpload = vi.fn(() => new Promise<ReturnType<typeof stored>[]>((resolve) => (finish = resolve)));
    let order = [0, 1];
    const { actions, data } = harness([{ id: 0, files: [stored("old", "a.txt")] }, { id: 1, files: [] }], ["files"], {
      shown: (rows) => order.map((id) => rows.find((r) => r.id === id)!),
      files: { onFilesUpload },
    });
    const adding = actions.addFiles(0, "files", [file("b.txt")]);
    expect(namesIn(data(), 0)).toEqual(["a.txt", "b.txt…"]);
    expect(onFilesUpload).toHaveBeenCalledWith({ files: [expect.any(File)], rowIndex: 0, columnId: "files" });
    order = [1, 0];
    finish([stored("new", "b.txt")]);
    await adding;
    expect(namesIn(data(), 0)).toEqual(["a.txt", "b.txt"]);
    expect(namesIn(data(), 1)).toEqual([]);
  });

  it("a failed upload takes the placeholders away and says why; a failed removal keeps the files", async () => {
    const errors: string[] = [];
    const { actions, data } = harness([{ id: 0, files: [stored("old", "a.txt")] }], ["files"], {
      files: { onFilesUpload: () => Promise.reject(new Error("O arquivo excede 10 MB.")), onFilesDelete: () => Promise.reject(new Error("")) },
      onError: (text) => errors.push(text),
    });
    await actions.addFiles(0, "files", [file("b.txt")]);
    expect(namesIn(data(), 0)).toEqual(["a.txt"]);
    await actions.removeFiles(0, "files", ["old"]);
    expect(namesIn(data(), 0)).toEqual(["a.txt"]);
    expect(errors).toEqual(["O arquivo excede 10 MB.", "Failed to remove the files"]);
  });

  it("without a host upload keep local records at once, and drop removed ones after the host's removal", async () => {
    const onFilesDelete = vi.fn(async () => {});
    const { actions, data } = harness([{ id: 0, files: [stored("old", "a.txt")] }], ["files"], { files: { onFilesDelete } });
    await actions.addFiles(0, "files", [file("b.txt")]);
    expect(namesIn(data(), 0)).toEqual(["a.txt", "b.txt"]);
    await actions.removeFiles(0, "files", ["old"]);
    expect(onFilesDelete).toHaveBeenCalledWith({ fileIds: ["old"], rowIndex: 0, columnId: "files" });
    expect(namesIn(data(), 0)).toEqual(["b.txt"]);
  });
});
