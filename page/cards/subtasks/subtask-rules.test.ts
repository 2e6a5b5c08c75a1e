import { describe, expect, it } from "vitest";
import { adoptServiceIds, insertRow, keepRowsBeingCreated, moveRow, removeRow, rowKeyOf, serviceIdOfRow, shownRows, temporaryRowId, type ChildPages, type ChildRow } from "../child-rows";
import { decideDrop, mayHover } from "./drop-rules";
import { normalisePriority } from "./priority";
import { DEFAULT_SORT } from "./subtask-queries";

const row = (id: number | string, extra: Partial<ChildRow> = {}): ChildRow => ({ id, uuid: `u-${id}`, title: String(id), ...extra });
const pages = (...sizes: ChildRow[][]): ChildPages => ({ pages: sizes.map((data) => ({ data, total: 5 })), pageParams: sizes.map((_, i) => i + 1) });
const ids = (data: ChildPages | undefined) => data?.pages.map((p) => p.data.map((r) => r.id));

describe("child rows in the cached pages", () => {
  it("a temporary id is 'temp-', the time, '-' and six base-36 characters", () => {
    expect(temporaryRowId(1700000000000, () => 0.123456789)).toMatch(/^temp-1700000000000-[0-9a-z]{6}$/);
  });

  it("inserts at the top of the first page or the bottom of the last, every total one higher; no pages becomes one", () => {
    const data = pages([row(1), row(2)], [row(3)]);
    expect(ids(insertRow(data, row("t"), "top"))).toEqual([["t", 1, 2], [3]]);
    expect(ids(insertRow(data, row("t"), "bottom"))).toEqual([[1, 2], [3, "t"]]);
    expect(insertRow(data, row("t"), "top").pages.map((p) => p.total)).toEqual([6, 6]);
    expect(insertRow(undefined, row("t"), "top")).toEqual({ pages: [{ data: [row("t")], total: 1 }], pageParams: [1] });
  });

  it("a new row keeps its client id when it gets the service's, and a copy fetched meanwhile goes", () => {
    const data = pages([{ ...row("temp-1"), __clientId: "temp-1" }, row(1)], [row(9)]);
    const adopted = adoptServiceIds(data, "temp-1", 9, "real");
    expect(ids(adopted)).toEqual([[9, 1], []]);
    expect(adopted!.pages[0]!.data[0]).toMatchObject({ id: 9, uuid: "real", __clientId: "temp-1" });
    expect(adopted!.pages.map((p) => p.total)).toEqual([4, 4]);
  });

  it("removes by id or client id, lowering totals only when the row was there", () => {
    const data = pages([row(1), { ...row(2), __clientId: "temp-2" }]);
    expect(ids(removeRow(data, "temp-2"))).toEqual([[1]]);
    expect(removeRow(data, 7)).toBe(data);
  });

  it("moves a row across pages, numbering sort by position and keeping page sizes", () => {
    const moved = moveRow(pages([row(1), row(2)], [row(3)]), 3, 0);
    expect(ids(moved)).toEqual([[3, 1], [2]]);
    expect(moved!.pages.flatMap((p) => p.data.map((r) => r.sort))).toEqual([0, 1, 2]);
  });

  it("shows each card once, open ones on 'pending' and done ones on 'finish'", () => {
    const data = pages([row(1), row(2, { date_conclusion: "2026-01-01 10:00:00" })], [row(1)]);
    expect(shownRows(data, "pending").map((r) => r.id)).toEqual([1]);
    expect(shownRows(data, "finish").map((r) => r.id)).toEqual([2]);
  });
});

describe("dropping a subtask", () => {
  const priorities: Record<string, string | null> = { a: "Alta", b: "Baixa", c: "Baixa", d: "Alta", e: null };
  const priorityOf = (k: string) => priorities[k];
  const bySort = { field: "priority", order: "asc" as const };

  it.each([
    ["custom order, moved down", DEFAULT_SORT, ["a", "b", "c"], ["b", "a", "c"], "a", { kind: "move", index: 1, previous: "b", next: "c" }],
    ["dropped where it was", DEFAULT_SORT, ["a", "b"], ["a", "b"], "a", { kind: "unchanged" }],
    ["under 'Datas recentes'", { field: "created_at", order: "desc" as const }, ["a", "b"], ["b", "a"], "a", { kind: "sorted" }],
    ["under 'Ordem personalizada'", { field: "sort_card", order: "asc" as const }, ["a", "b"], ["b", "a"], "a", { kind: "sorted" }],
    ["'Alta' between two 'Baixa'", bySort, ["a", "b", "c"], ["b", "a", "c"], "a", { kind: "priority-group" }],
    ["'Alta' next to another 'Alta' at the end", bySort, ["a", "b", "c", "d"], ["b", "c", "d", "a"], "a", { kind: "move", index: 3, previous: "d", next: null }],
    ["no priority is a group of its own", bySort, ["e", "b"], ["b", "e"], "e", { kind: "priority-group" }],
  ])("%s", (_name, sort, before, after, moved, decision) => {
    expect(decideDrop({ sort, canEdit: true, before, after, moved, priorityOf })).toEqual(decision);
  });

  it("without edit rights nothing moves", () => {
    expect(decideDrop({ sort: DEFAULT_SORT, canEdit: false, before: ["a", "b"], after: ["b", "a"], moved: "a", priorityOf })).toEqual({ kind: "sorted" });
  });

  it("under the priority sort a row does not pass over another priority while dragging", () => {
    expect(mayHover(bySort, "Alta", "Baixa")).toBe(false);
    expect(mayHover(bySort, "alta", "Alta")).toBe(true);
    expect(mayHover(DEFAULT_SORT, "Alta", "Baixa")).toBe(true);
  });
});

describe("priority words", () => {
  it.each([
    ["media", "Média"],
    ["MÉDIA", "Média"],
    ["urgente", "Urgente"],
    ["Alta", "Alta"],
    ["Crítica", "Crítica"],
    ["", null],
    [null, null],
  ])("%s shows as %s", (stored, shown) => {
    expect(normalisePriority(stored)).toBe(shown);
  });
});

describe("a row made on this page", () => {
  it("keeps its identity when the service's copy without a client id replaces it", () => {
    const data = pages([{ ...row("temp-77"), __clientId: "temp-77" }]);
    adoptServiceIds(data, "temp-77", 77, "u-77");
    expect(rowKeyOf(row(77))).toBe("temp-77");
    expect(ids(removeRow(pages([row(77)]), "temp-77"))).toEqual([[]]);
  });

  it("has its service id as soon as the create is answered, also as the copy drawn before the answer", () => {
    const drawn: ChildRow = { ...row("temp-78"), __clientId: "temp-78" };
    expect(serviceIdOfRow(drawn)).toBeUndefined();
    adoptServiceIds(pages([drawn]), "temp-78", 78, "u-78");
    // the field that still shows the temporary copy sends its title under this id
    expect(serviceIdOfRow(drawn)).toBe(78);
    expect(serviceIdOfRow(row(5))).toBe(5);
  });

  it.each([
    { name: "made on top of an empty list", cached: ["temp-1"], fetched: [5], shown: ["temp-1", 5] },
    { name: "made on top and at the bottom", cached: ["temp-1", 5, "temp-2"], fetched: [6, 5], shown: ["temp-1", 6, 5, "temp-2"] },
    { name: "whose create has answered", cached: [7, 5], fetched: [7, 5], shown: [7, 5] },
  ])("stays in a list fetched before the service had it ($name)", ({ cached, fetched, shown }) => {
    const made = (id: number | string) => (typeof id === "string" ? { ...row(id), __clientId: id } : row(id));
    const page = keepRowsBeingCreated({ data: fetched.map(made), total: fetched.length }, { data: cached.map(made), total: cached.length });
    expect(page.data.map((r) => r.id)).toEqual(shown);
    expect(page.total).toBe(shown.length);
  });
});
