// The list's own rules: rows from board entries, the field order stored on a
// column, the rows made here merged with the column's, pending values, the
// section counts, the address view, the one-at-a-time page queue and what a
// bulk action shows on the rows before its job answers.
import { describe, expect, it } from "vitest";
import type { BulkChange } from "../bulk";
import { columnScopeFilters, rowAfterChange, shownAtOnce } from "./bulk-rows";
import { createdText, dueDateCopyText } from "./cells/copy-text";
import { DUE_DATE_KEEP_MS, pendingDueDate, pendingDueDates } from "./cells/pending-values";
import { isWritableRow } from "./cells/row-update";
import { sectionOf } from "./ListColumnGroups";
import { DRAFT_ROW_ID, rowVersion, toListRow, type ListRow } from "./list-row";
import { dayOf, listParamsOf, toListView } from "./list-view";
import { LoadQueue } from "./load-queue";
import { BULK_ROW_LOCK_MS, emptyLocalRows, forgetOldRows, mergeRows, nextExpiry, RECENT_CREATE_KEEP_MS, type LocalRows } from "./row-merge";
import { hiddenByLegacy, readStoredOrder, resolveOrder, shownColumns } from "./table-columns";

const column = { id: 7, name: "Backlog" };
const entry = (id: number, title: string, extra: Record<string, unknown> = {}) => ({
  card_pivot_id: id * 10,
  card_id: id,
  pipeline_id: 7,
  card: { id, uuid: `u-${id}`, title, ...extra },
});
const rowOf = (id: number, title: string, extra: Record<string, unknown> = {}) => toListRow(entry(id, title, extra), column);

describe("list rows", () => {
  it("are built from a board entry with the column's name and the people's names", () => {
    const row = rowOf(3, "Mapear", {
      responsable: [{ user: { id: 2, name: "Marcos" } }, { user_id: 5 }],
      card_pivots: [{ environment_id: 4 }, { environment_id: 9, default_environment: 1 }],
      due_date: "2026-12-20 10:00:00",
      priority: "Alta",
    });
    expect(row).toMatchObject({ id: 3, uuid: "u-3", title: "Mapear", pipelineId: 7, pipelineName: "Backlog", responsibleNames: ["Marcos", "Unknown"] });
    expect(row).toMatchObject({ dueDate: "2026-12-20 10:00:00", priority: "Alta", defaultEnvironmentId: 9, parent_card_id: 0 });
  });

  it("of a bare card follow the card's own column", () => {
    expect(toListRow({ id: 1, title: "x", pipeline_id: 12 }, column).pipelineId).toBe(12);
  });

  it("change version with any shown field", () => {
    const a = rowOf(1, "a");
    expect(rowVersion(a)).toBe(rowVersion(rowOf(1, "a")));
    for (const change of [{ title: "b" }, { priority: "Alta" }, { due_date: "2026-01-01" }, { date_conclusion: "2026-01-01" }, { label_cards_active: [{ id: 4 }] }]) {
      expect(rowVersion(rowOf(1, "a", change))).not.toBe(rowVersion(a));
    }
  });

  it.each([
    [{ id: 5, uuid: "u" }, true],
    [{ id: 1734445123.25, uuid: "u-being-created" }, true],
    [{ id: 0, uuid: "u-being-created" }, true],
    [{ id: DRAFT_ROW_ID, uuid: "draft-1" }, false],
    [{ id: 0, uuid: "" }, false],
  ])("%o can be written: %s", (row, writable) => {
    expect(isWritableRow(row)).toBe(writable);
  });
});

describe("the field order of a column table", () => {
  const all = ["select", "title", "description", "label_cards_active", "createdAt", "dueDate", "priority", "responsable"];
  it.each([
    ["no stored order: the natural one", null, all],
    ["a stored order, with dateConclusion standing for the due date", '["priority","dateConclusion","title"]', ["select", "title", "priority", "description", "label_cards_active", "createdAt", "dueDate", "responsable"]],
    ["unknown and repeated ids are dropped", ["title", "input_99", "title", "priority"], ["select", "title", "description", "label_cards_active", "createdAt", "dueDate", "priority", "responsable"]],
    ["unreadable text counts as none", "{oops", all],
  ])("%s", (_name, stored, expected) => {
    expect(resolveOrder(all, readStoredOrder(stored))).toEqual(expected);
  });

  it("shows select and title always; others hide by the map or the legacy setting", () => {
    const storage = { getItem: (key: string) => (key === "visibilityy_3_priority" ? "hide" : null) };
    const ids = shownColumns({ description: false, title: false }, (field) => hiddenByLegacy(3, field, storage)).map((c) => c.id);
    expect(ids).toEqual(["select", "title", "label_cards_active", "createdAt", "dueDate", "responsable"]);
  });
});

describe("rows made on the page", () => {
  const local = (): LocalRows => emptyLocalRows();

  it("stay until the column holds them (by id or uuid), then the column's copy shows", () => {
    const rows = local();
    rows.creating.push({ ...rowOf(0, "Nova"), id: 0, uuid: "u-new" });
    rows.recent.set(8, { row: rowOf(8, "Criada"), at: 1000 });
    expect(mergeRows([rowOf(1, "a")], rows, "").map((r) => r.title)).toEqual(["a", "Nova", "Criada"]);
    const held = [rowOf(1, "a"), { ...rowOf(9, "Nova no serviço"), uuid: "u-new" }, rowOf(8, "Criada no serviço")];
    expect(mergeRows(held, rows, "").map((r) => r.title)).toEqual(["a", "Nova no serviço", "Criada no serviço"]);
  });

  it("created here are forgotten after the keep time", () => {
    const rows = local();
    rows.recent.set(8, { row: rowOf(8, "Criada"), at: 1000 });
    expect(forgetOldRows(rows, 1000 + RECENT_CREATE_KEEP_MS)).toBe(false);
    expect(forgetOldRows(rows, 1001 + RECENT_CREATE_KEEP_MS)).toBe(true);
    expect(mergeRows([], rows, "")).toEqual([]);
  });

  it("are shown once per id, and a search of two words keeps titles holding both", () => {
    const column = [rowOf(1, "Revisar textos da tela de login"), rowOf(1, "Revisar textos da tela de login"), rowOf(2, "Tela de cadastro")];
    expect(mergeRows(column, local(), "").map((r) => r.id)).toEqual([1, 2]);
    expect(mergeRows(column, local(), "tela login").map((r) => r.id)).toEqual([1]);
    // one word is the service's search: nothing more is filtered here
    expect(mergeRows(column, local(), "cadastro").map((r) => r.id)).toEqual([1, 2]);
  });

  it("changed by a running bulk action keep their local version, or stay off the table, until the lock runs out", () => {
    const rows = local();
    rows.locked.set(1, { row: { ...rowOf(1, "a"), priority: "Alta" }, at: 1000 });
    rows.locked.set(2, { row: null, at: 1000 });
    const column = [rowOf(1, "a"), rowOf(2, "b"), rowOf(3, "c")];
    expect(mergeRows(column, rows, "").map((r) => [r.id, r.priority])).toEqual([[1, "Alta"], [3, ""]]);
    expect(nextExpiry(rows)).toBe(1000 + BULK_ROW_LOCK_MS);
    expect(forgetOldRows(rows, 1000 + BULK_ROW_LOCK_MS)).toBe(false);
    expect(forgetOldRows(rows, 1001 + BULK_ROW_LOCK_MS)).toBe(true);
    expect(mergeRows(column, rows, "").map((r) => r.id)).toEqual([1, 2, 3]);
  });
});

describe("a pending due date", () => {
  it("shows until a minute after the service confirmed it", () => {
    pendingDueDates.set("5", { value: "2026-12-20 00:00:00", confirmedAt: 0 });
    expect(pendingDueDate("5", 10 ** 12)).toEqual({ value: "2026-12-20 00:00:00", confirmedAt: 0 });
    pendingDueDates.set("5", { value: "2026-12-20 00:00:00", confirmedAt: 1000 });
    expect(pendingDueDate("5", 1000 + DUE_DATE_KEEP_MS)?.value).toBe("2026-12-20 00:00:00");
    expect(pendingDueDate("5", 1001 + DUE_DATE_KEEP_MS)).toBeUndefined();
    expect(pendingDueDates.get("5")).toBeUndefined();
  });
});

describe("copied texts", () => {
  it.each([
    ["2026-12-20 10:00:00", "20/12/2026"],
    ["2026-12-20T10:00:00", "20/12/2026"],
    ["20/12/2026", "20/12/2026"],
    [null, ""],
  ])("the due date %s copies as %s", (stored, copied) => expect(dueDateCopyText(stored)).toBe(copied));

  it("a creation stamp with microseconds reads, unreadable text stays", () => {
    expect(createdText("2026-12-17T10:15:00.123456Z")).toMatch(/^17\/12\/2026 \d\d:15$/);
    expect(createdText("ontem")).toBe("ontem");
  });
});

describe("a column's section", () => {
  it("counts the largest total it is told and keeps each entry once", () => {
    const section = sectionOf({
      id: 1,
      name: "A",
      total_cards: 3,
      cards: { data: [entry(1, "a"), entry(1, "a"), entry(2, "b")], total: 13, per_page: 8, current_page: 1 },
    } as never);
    expect(section.cards).toHaveLength(2);
    expect(section.count).toBe(13);
    expect(section.hasMore).toBe(true);
  });

  it("has no more after its last page", () => {
    expect(sectionOf({ id: 1, name: "A", cards: { data: [entry(1, "a")], total: 1, current_page: 1 } } as never).hasMore).toBe(false);
  });
});

describe("the address view", () => {
  const params = {
    listkanban_search: "tela login",
    listkanban_order: "desc",
    listkanban_sort_by: "created_at",
    listkanban_responsible: ["2"],
    listkanban_priority: [],
    listkanban_tags: [],
    listkanban_status: [],
    listkanban_created_by: [],
    listkanban_from: "2026-12-01",
    listkanban_to: "2026-13-01",
    listkanban_created_from: "",
    listkanban_created_to: "",
    listkanban_conclusion_from: "",
    listkanban_conclusion_to: "",
  } as const;

  it("asks the service for the longer word and keeps unparsable bounds out", () => {
    const view = toListView(params as never);
    expect(view.boardView.search).toBe("login");
    expect(view.sorted).toBe(true);
    expect(view.boardView.from).toEqual(new Date(2026, 11, 1));
    // a bound that is no date falls back to the start of the range
    expect(view.boardView.to).toEqual(new Date(2026, 11, 1));
    expect(dayOf("2026-02-31")).toBeNull();
  });

  it("is remembered as the address writes it, without defaults", () => {
    expect(listParamsOf({ ...params, listkanban_order: "asc", listkanban_priority: ["Alta", "Baixa"] })).toEqual([
      ["listkanban_search", "tela login"],
      ["listkanban_sort_by", "created_at"],
      ["listkanban_responsible", "2"],
      ["listkanban_priority", "Alta,Baixa"],
      ["listkanban_from", "2026-12-01"],
      ["listkanban_to", "2026-13-01"],
    ]);
  });
});

describe("the page queue", () => {
  it("runs one task at a time, in order, past a failure", async () => {
    const queue = new LoadQueue();
    const log: string[] = [];
    let release: () => void = () => {};
    const first = queue.run(() => new Promise<void>((resolve) => (release = () => (log.push("first"), resolve()))));
    const second = queue.run(async () => {
      log.push("second");
      throw new Error("refused");
    });
    const third = queue.run(async () => void log.push("third"));
    await Promise.resolve();
    expect(log).toEqual([]);
    release();
    await first;
    await expect(second).rejects.toThrow("refused");
    await third;
    expect(log).toEqual(["first", "second", "third"]);
  });
});

describe("a bulk action on the rows", () => {
  const row = rowOf(1, "a", { responsable: [{ user_id: 7, user: { id: 7, name: "Ana" } }], label_cards_active: [{ label_card_id: 3, label_card: { id: 3, name: "Frio", color: "#00f" } }] });
  const people = (r: ListRow | null) => r?.responsable.map((e) => (e.user as { id: number }).id);
  const labels = (r: ListRow | null) => r?.label_cards_active.map((e) => (e.label_card as { id: number }).id);

  const cases: [BulkChange, (r: ListRow | null) => unknown, unknown][] = [
    [{ kind: "responsables", ids: [1], userIds: [7, 8], mode: "merge" }, people, [7, 8]],
    [{ kind: "responsables", ids: [1], userIds: [7], mode: "remove" }, people, []],
    [{ kind: "labels", ids: [1], labels: [{ id: 3, name: "Frio", color: "#00f" }, { id: 4, name: "Quente", color: "#f00" }], mode: "merge" }, labels, [3, 4]],
    [{ kind: "labels", ids: [1], labels: [{ id: 3, name: "Frio", color: "#00f" }], mode: "remove" }, labels, []],
    [{ kind: "priority", ids: [1], priority: "Alta" }, (r) => r?.priority, "Alta"],
    [{ kind: "delete", ids: [1] }, (r) => r, null],
  ];
  it.each(cases)("%o shows at once", (change, read, expected) => expect(read(rowAfterChange(row, change))).toEqual(expected));

  it("in the whole-column scope only the status shows before the job answers", () => {
    expect(shownAtOnce({ kind: "status", ids: [1], date_conclusion: null, progress: null }, true)).toBe(true);
    expect(shownAtOnce({ kind: "priority", ids: [1], priority: "Alta" }, true)).toBe(false);
    expect(shownAtOnce({ kind: "delete", ids: [1] }, false)).toBe(true);
  });

  it("sends a whole column with the list's search, filters and due-date range", () => {
    const filters = columnScopeFilters("login", { filters: { responsible: ["7"], priority: ["Alta"], tags: [], created_from: "2026-01-01" }, from: new Date(2026, 11, 1), to: new Date(2026, 11, 31) });
    expect(filters).toMatchObject({ search: "login", responsible: [7], priority: ["Alta"], tags: [], duedate_from: "2026-12-01", duedate_to: "2026-12-31", created_from: "2026-01-01", conclusion_to: null });
  });
});
