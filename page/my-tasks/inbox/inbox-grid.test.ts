import { QueryClient } from "@tanstack/react-query";
import { describe, expect, it, vi } from "vitest";
import type { BulkActionResult } from "../../board";
import type { InboxEntry, InboxPage } from "./inbox-api";
import { bulkOutcome, inboxBulkScope, partialText, refusesParent, runInboxBulk, type BulkScopeQuery } from "./inbox-bulk";
import { changeInboxData, patchEntry, type InboxData } from "./inbox-cache";
import { parseInboxDue } from "./inbox-cells";
import { columnWidths, isEditableRow, pathWidth, responsibleWidth } from "./inbox-columns";
import { editableSelection } from "./InboxGrid";
import { peopleStates } from "./bulk-people";
import { toInboxRow } from "./inbox-rows";

const entry = (id: number, fields: Partial<InboxEntry> = {}): InboxEntry => ({
  card: { id, uuid: `u-${id}`, title: `Tarefa ${id}`, priority: null },
  card_id: id,
  card_pivots_filtered: [],
  path: "Produto / Backlog",
  due_date: null,
  priority: null,
  date_conclusion: null,
  progress: null,
  user_id: 1,
  private: 0,
  default_environment: 7,
  role_environment: "edit",
  is_overdue: false,
  ...fields,
});
const page = (entries: InboxEntry[]): InboxPage => ({ data: entries, nextPage: null, completed_count: 0, not_completed_count: 0, created_me_count: 0, private_me_completed: 0, created_me_completed_count: 0, my_tasks_style: null });
const data = (...pages: InboxEntry[][]): InboxData => ({ pages: pages.map(page), pageParams: pages.map((_, i) => i + 1) });

describe("column widths", () => {
  it.each([
    [0, 180, 260],
    [20, 220, 260],
    [30, 280, 330],
    [60, 420, 540],
    [200, 420, 640],
  ])("a longest text of %i characters gives people %i px and path %i px", (length, people, path) => {
    expect(responsibleWidth(length)).toBe(people);
    expect(pathWidth(length)).toBe(path);
  });

  it("reads the longest comma-joined names and the longest path of the rows", () => {
    const rows = [
      toInboxRow(entry(1, { path: "A / B" })),
      { ...toInboxRow(entry(2, { path: "Um ambiente de nome longo / Coluna com nome longo" })), responsable: [{ user: { name: "Ana Souza" } }, { user: { name: "Bruno Lima" } }, { name: "Carla" }] },
    ];
    // "Ana Souza, Bruno Lima, Carla" is 28 characters, the path 49
    expect(columnWidths(rows)).toEqual({ responsable: 268, path: 463 });
  });
});

describe("due date of a row", () => {
  it.each([
    ["2024-03-15 14:30:00", new Date(2024, 2, 15, 14, 30)],
    ["2024-03-15", new Date(2024, 2, 15)],
    ["15/03/2024", new Date(2024, 2, 15)],
    ["15-03-2024 10:00", new Date(2024, 2, 15)],
    ["2024/03/15", new Date(2024, 2, 15)],
    ["31/02/2024", null],
    ["amanhã", null],
    ["", null],
    [null, null],
  ])("%j reads as %s", (text, date) => {
    expect(parseInboxDue(text)).toEqual(date);
  });
});

describe("who may edit and select a row", () => {
  it.each([
    [null, true],
    ["owner", true],
    ["complete_access", true],
    ["edit", true],
    ["comment", false],
    ["view", false],
  ])("role %j: %s", (role, editable) => {
    expect(isEditableRow({ roleEnvironment: role })).toBe(editable);
  });

  it("keeps only editable rows in any selection the grid hands back", () => {
    const rows = [toInboxRow(entry(1)), toInboxRow(entry(2, { role_environment: "comment" })), toInboxRow(entry(3, { role_environment: null }))];
    expect(editableSelection({ "1": true, "2": true, "3": true, "9": true }, rows)).toEqual({ "1": true, "3": true });
  });
});

describe("bulk scope", () => {
  const query: BulkScopeQuery = {
    userId: 3,
    enterpriseId: 1,
    searchTerm: "relatório mensal",
    totalCount: 40,
    request: {
      user_id: 3,
      enterprise_id: 1,
      search: "relatório",
      order: "",
      column: "",
      completed: "all",
      filter_by: "all",
      environment_id: "",
      responsible: "",
      due_date_from: "",
      due_date_to: "2024-05-01",
      expired: "yes",
      priority: "Alta",
      status: "pending,in_progress",
      tags: "4,5",
      no_tags: 1,
    },
  };

  it("is the chosen server ids, rows being created left out", () => {
    expect(inboxBulkScope(false, [4, -1, 9], query)).toEqual({ card_ids: [4, 9] });
  });

  it("with select-all carries the raw search and every filter that is set, under the list's names", () => {
    expect(inboxBulkScope(true, [4], query)).toEqual({
      user_id: 3,
      enterprise_id: 1,
      completed: "all",
      filter_by: "all",
      filters: { search: "relatório mensal", due_date_to: "2024-05-01", expired: "yes", priority: "Alta", status: "pending,in_progress", tags: "4,5", no_tags: 1 },
    });
  });

  it.each([
    [false, [4, 9], 9, true],
    [false, [4, 9], 5, false],
    [true, [4, 9], 9, false],
  ])("select-all %s, chosen %j, parent %i: refused %s", (all, ids, parent, refused) => {
    expect(refusesParent(all, ids, parent)).toBe(refused);
  });
});

const result = (fields: Partial<BulkActionResult>): BulkActionResult => ({ requested_ids: [1, 2], success_ids: [], failed: [], success_count: undefined, ...fields });

describe("bulk outcome and texts", () => {
  it.each([
    ["status", result({ success_ids: [1, 2] }), { kind: "success" }],
    ["status", result({ failed: [{ id: 1, message: "x" }, { id: 2, message: "x" }], success_count: 0 }), { kind: "error" }],
    ["priority", result({ success_ids: [1], failed: [{ id: 2, message: "x" }], success_count: 1 }), { kind: "partial", succeeded: 1, failed: 1 }],
    ["priority", result({ success_count: 38 }), { kind: "success" }],
    ["responsibleAdd", result({ success_count: 0 }), { kind: "none" }],
    ["delete", result({ success_count: 0 }), { kind: "success" }],
  ] as const)("%s with %j is %j", (kind, outcome, expected) => {
    expect(bulkOutcome(kind, outcome)).toEqual(expected);
  });

  it.each([
    ["priority", "bulk_action_partial_success", "{{succeeded}} tarefa(s) atualizada(s). {{failed}} não puderam ser processadas."],
    ["delete", "bulk_action_partial_success_deleted", "{{succeeded}} tarefa(s) deletada(s). {{failed}} não puderam ser processadas."],
    ["move", "bulk_action_partial_success_moved", "{{succeeded}} tarefa(s) movida(s). {{failed}} não puderam ser processadas."],
  ] as const)("a partial %s reads %s", (kind, key, text) => {
    expect(partialText(kind)).toEqual([key, text]);
  });
});

describe("the change drawn on the inbox pages", () => {
  it("sets a field beside the card and inside it, removes rows, and leaves untouched pages as they were", () => {
    const before = data([entry(1), entry(2)], [entry(3)]);
    const patched = changeInboxData(before, new Set([2]), patchEntry({ priority: "Alta", title: "Nova" }))!;
    expect(patched.pages[0]!.data[1]).toMatchObject({ priority: "Alta", card: { priority: "Alta", title: "Nova" } });
    expect(patched.pages[1]).toBe(before.pages[1]);
    expect(toInboxRow(patched.pages[0]!.data[1]!)).toMatchObject({ priority: "Alta", title: "Nova" });
    const removed = changeInboxData(before, new Set([1, 3]), "remove")!;
    expect(removed.pages.map((p) => p.data.map((e) => e.card_id))).toEqual([[2], []]);
    expect(changeInboxData(before, new Set([99]), "remove")).toBe(before);
  });

  it("is put back on every cached list when the job went through for none, and kept on a partial one", async () => {
    const client = new QueryClient();
    const one = data([entry(1), entry(2)]);
    const two = data([entry(2)]);
    client.setQueryData(["inbox", 3, "a"], one);
    client.setQueryData(["inbox", 3, "b"], two);
    const seen: unknown[] = [];
    const refused = await runInboxBulk(client, {
      kind: "status",
      ids: [1, 2],
      change: patchEntry({ date_conclusion: "2024-05-01 10:00:00" }),
      send: vi.fn(async () => {
        seen.push(client.getQueryData<InboxData>(["inbox", 3, "b"])!.pages[0]!.data[0]!.date_conclusion);
        return result({ failed: [{ id: 1, message: "x" }, { id: 2, message: "x" }], success_count: 0 });
      }),
    });
    expect(refused).toEqual({ kind: "error" });
    expect(seen).toEqual(["2024-05-01 10:00:00"]);
    expect(client.getQueryData(["inbox", 3, "a"])).toEqual(one);
    expect(client.getQueryData(["inbox", 3, "b"])).toEqual(two);

    const thrown = await runInboxBulk(client, { kind: "delete", ids: [1], change: "remove", send: () => Promise.reject(new Error("offline")) });
    expect(thrown).toEqual({ kind: "error" });
    expect(client.getQueryData(["inbox", 3, "a"])).toEqual(one);

    const partial = await runInboxBulk(client, { kind: "delete", ids: [1], change: "remove", send: async () => result({ success_count: 1, failed: [{ id: 9, message: "x" }] }) });
    expect(partial).toEqual({ kind: "partial", succeeded: 1, failed: 1 });
    expect(client.getQueryData<InboxData>(["inbox", 3, "a"])!.pages[0]!.data.map((e) => e.card_id)).toEqual([2]);
  });
});

describe("bulk people picker", () => {
  it("merges members and the rows' people by id, sorted by name, each none, some or all of the selection", () => {
    const rows = [
      { responsable: [{ user: { id: 1, name: "Bia" } }, { user: { id: 2, name: "Ana" } }] },
      { responsable: [{ user: { id: 1, name: "Bia" } }, { user_id: 5 }] },
    ];
    const states = peopleStates(rows, [{ id: 2, name: "Ana" }, { id: 3, name: "Caio" }], 2);
    expect(states.map(({ person, state }) => [person.id, person.name, state])).toEqual([
      [5, "...", "some"],
      [2, "Ana", "some"],
      [1, "Bia", "all"],
      [3, "Caio", "none"],
    ]);
  });
});
