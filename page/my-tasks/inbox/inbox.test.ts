import { describe, expect, it } from "vitest";
import { parseInboxPage, type InboxPage } from "./inbox-api";
import { DEFAULT_STATUS, filterWrite, hasActiveInboxFilters, inboxRequest, resolveCreator, type InboxState } from "./inbox-filters";
import { inboxRows, peopleEnvironmentOf } from "./inbox-rows";

const fresh: InboxState = {
  inbox_orderby: "",
  inbox_order: "",
  inbox_status: DEFAULT_STATUS,
  inbox_created_by: "",
  inbox_private: "",
  due_date_from: "",
  due_date_to: "",
  upcoming: "",
  expired: "all",
  inbox_priority: [],
  inbox_created_from: "",
  inbox_created_to: "",
  inbox_conclusion_from: "",
  inbox_conclusion_to: "",
  inbox_search: "",
  inbox_environment: [],
  inbox_tags: [],
};
const ids = { userId: 3, companyId: 1, createdBy: "" };

describe("inboxRequest", () => {
  it("sends a fresh list's defaults, parameters in the service's order", () => {
    const request = inboxRequest(fresh, ids, 1);
    expect(Object.keys(request)).toEqual([
      "user_id", "enterprise_id", "page", "search", "order", "column", "completed", "filter_by", "environment_id", "responsible",
      "due_date_from", "due_date_to", "priority", "created_from", "created_to", "conclusion_from", "conclusion_to", "status",
    ]);
    expect(request).toMatchObject({ status: "pending,in_progress", completed: "all", filter_by: "all", order: "", column: "" });
  });

  it.each([
    ["Sem tag alone", { inbox_tags: ["no_tags"] }, { no_tags: 1 }, ["tags"]],
    ["Sem tag beside a label", { inbox_tags: ["7", "no_tags"] }, { tags: "7", no_tags: 1 }, []],
    ["two words send the longer", { inbox_search: "relatório mensal" }, { search: "relatório" }, []],
    ["expired all stays out", { expired: "all" as const }, {}, ["expired"]],
    ["expired and upcoming when set", { expired: "yes", upcoming: "no" }, { expired: "yes", upcoming: "no" }, []],
    ["lists join with commas", { inbox_priority: ["Alta", "Baixa"], inbox_environment: ["4", "5"] }, { priority: "Alta,Baixa", environment_id: "4,5" }, []],
    ["visibility as private_tasks", { inbox_private: "private" }, { private_tasks: "private" }, []],
  ])("%s", (_name, change, sent, absent) => {
    const request = inboxRequest({ ...fresh, ...change } as InboxState, ids, 2) as unknown as Record<string, unknown>;
    expect(request).toMatchObject(sent);
    for (const name of absent) expect(name in request).toBe(false);
  });

  it("sends the resolved creator", () => {
    expect(inboxRequest(fresh, { ...ids, createdBy: "9" }, 1).created_by).toBe("9");
  });
});

describe("filters in the address", () => {
  it("writes empty values and expired all as absent", () => {
    expect(filterWrite({ inbox_status: [], inbox_search: "", expired: "all", inbox_priority: ["Alta"], upcoming: "yes" })).toEqual({
      inbox_status: null,
      inbox_search: null,
      expired: null,
      inbox_priority: ["Alta"],
      upcoming: "yes",
    });
  });

  it.each([
    ["the defaults", {}, false],
    ["the default statuses in another order", { inbox_status: ["in_progress", "pending"] }, false],
    ["another status list", { inbox_status: ["completed"] }, true],
    ["a sort column alone", { inbox_order: "priority" }, true],
    ["expired", { expired: "no" }, true],
    ["an environment", { inbox_environment: ["2"] }, true],
  ])("%s active: %s", (_name, change, active) => {
    expect(hasActiveInboxFilters({ ...fresh, ...change } as InboxState)).toBe(active);
  });

  it.each([
    ["a creator id", "4", "4"],
    ["a member's uuid", "u-5", "5"],
    ["a member's id who created nothing", "5", "5"],
    ["anything else unchanged", "x", "x"],
    ["nothing", "", ""],
  ])("resolves %s", (_name, value, sent) => {
    expect(resolveCreator(value, [{ id: 4 }], [{ id: 5, uuid: "u-5" }])).toBe(sent);
  });
});

describe("inbox pages and rows", () => {
  const entry = (id: number, title: string, extra: Record<string, unknown> = {}) => ({ card_id: id, card: { id, uuid: `uuid-${id}`, title, ...extra }, path: "Produto / A fazer" });
  const page = (entries: unknown[], next: boolean, current = 1): InboxPage =>
    parseInboxPage({ tasks: { data: entries, current_page: current, next_page_url: next ? "/api/card/inbox-subtask?page=2" : null }, completed_count: 2, created_me_count: "x" });

  it("reads the next page and defaults counters that are not numbers", () => {
    const first = page([entry(1, "A")], true);
    expect(first.nextPage).toBe(2);
    expect(first.created_me_count).toBe(0);
    expect(first.completed_count).toBe(2);
    expect(page([], false, 3).nextPage).toBeNull();
  });

  it("lists a card once across pages, the first copy winning", () => {
    const rows = inboxRows([page([entry(1, "Primeira"), entry(2, "B")], true), page([entry(1, "Repetida"), entry(3, "C")], false, 2)], "");
    expect(rows.map((row) => [row.id, row.title])).toEqual([[1, "Primeira"], [2, "B"], [3, "C"]]);
  });

  it("keeps only titles with every word of a two-word search", () => {
    const rows = inboxRows([page([entry(1, "Relatório mensal de vendas"), entry(2, "Relatório anual"), entry(3, "relatório MENSAL")], false)], "relatório mensal");
    expect(rows.map((row) => row.id)).toEqual([1, 3]);
    expect(inboxRows([page([entry(2, "Relatório anual")], false)], "mensal")).toHaveLength(1);
  });

  it("builds each row from the entry first, then the card", () => {
    const [row] = inboxRows(
      [page([{ ...entry(8, "T", { priority: "Alta", responsable: { id: 1 }, card_pivots: [{ environment_id: 6, environment: { color: "#f00", photo: "🚀" } }] }), due_date: "2024-05-01 10:00:00", priority: "Baixa", role_environment: "edit" }], false)],
      "",
    );
    expect(row).toMatchObject({ id: 8, uuid: "uuid-8", due_date: "2024-05-01 10:00:00", priority: "Alta", responsable: [{ id: 1 }], defaultEnvironmentId: 6, envColor: "#f00", envPhoto: "🚀", roleEnvironment: "edit", private: 0 });
  });
});

describe("the environment whose members a row's picker offers", () => {
  const pivot = (environment_id: number, home = 0) => ({ environment_id, default_environment: home });
  it.each([
    ["the placement in the task's default environment", { card_pivots: [pivot(3), pivot(5)] }, 5, 9, 5],
    ["else the placement marked as home", { card_pivots: [pivot(3), pivot(4, 1)] }, null, 9, 4],
    ["else the first placement", { card_pivots: [pivot(3), pivot(4)] }, 8, 9, 3],
    ["a placement naming its environment as a record", { card_pivots: [{ environment: { id: 6 } }] }, null, 9, 6],
    ["no placement: the card's own environment", { environment_id: 7 }, null, 9, 7],
    ["nothing known: the task's default, then the one on screen", {}, 2, 9, 2],
    ["nothing at all: the one on screen", {}, null, 9, 9],
    ["nothing, and no screen environment", {}, null, null, null],
  ])("%s", (_name, card, defaultEnvironmentId, current, expected) => {
    expect(peopleEnvironmentOf({ card, defaultEnvironmentId }, current)).toBe(expected);
  });
});
