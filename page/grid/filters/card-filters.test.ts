import { describe, expect, it } from "vitest";
import {
  emptyFilters,
  filterSignature,
  flatFilterParams,
  isEmptyFilters,
  mergeWithMainFilter,
  nestedFilterParams,
  normalizeCardFilters,
  unionFilters,
  type CardFilters,
} from "./card-filters";
import { normalizeDefaultFilterSet, normalizeSessionFilterSet } from "./filter-sets";

const f = (part: Partial<CardFilters>): CardFilters => ({ ...emptyFilters, ...part });

describe("normalizeCardFilters", () => {
  it.each([
    ["not an object", "x", null],
    ["a list", [1], null],
    ["lists in every accepted form", { responsible: [1, "2"], priority: { values: ["Alta"] }, tags: 7, status: "", created_by: null }, f({ responsible: ["1", "2"], priority: ["Alta"], tags: ["7"] })],
    ["nested ranges win over flat ones", { duedate: { from: "2024-01-01" }, duedate_from: "2023-01-01", duedate_to: "2023-12-31" }, f({ duedate_from: "2024-01-01", duedate_to: "2023-12-31" })],
    ["the due range under due_date", { due_date: { from: "2024-02-01", to: "2024-02-02" } }, f({ duedate_from: "2024-02-01", duedate_to: "2024-02-02" })],
    ["the creation range under its three names in order", { created: { from: "2024-03-01" }, created_at: { from: "2020-01-01", to: "2024-03-09" } }, f({ created_from: "2024-03-01", created_to: null })],
    ["the conclusion range and empty texts", { conclusion: { from: "", to: "2024-04-30" }, conclusion_from: "2024-04-01" }, f({ conclusion_from: "2024-04-01", conclusion_to: "2024-04-30" })],
    ["a bound that is not text", { duedate_from: 5 }, f({})],
  ])("%s", (_name, input, expected) => {
    expect(normalizeCardFilters(input)).toEqual(expected);
  });
});

describe("filter sets", () => {
  it.each([
    ["keyed by view", { list: { filter: { priority: ["Alta"] }, updated_at: "t", updated_by: { id: 3, name: "Ana" } } }, "list", { filter: f({ priority: ["Alta"] }), updated_at: "t", updated_by: { id: 3, name: "Ana" } }],
    ["one entry is the kanban's", { filter: { status: "pending" }, updated_at: "t" }, "kanban", { filter: f({ status: ["pending"] }), updated_at: "t", updated_by: null }],
    ["a bare record is the kanban's", { tags: ["7"] }, "kanban", { filter: f({ tags: ["7"] }), updated_at: null, updated_by: null }],
  ])("default filters %s", (_name, answer, view, entry) => {
    const set = normalizeDefaultFilterSet(answer);
    expect(set[view as "kanban"]).toEqual(entry);
    for (const other of ["kanban", "list", "calendar", "grafic"] as const) {
      if (other !== view) expect(set[other]).toEqual({ filter: null, updated_at: null, updated_by: null });
    }
  });

  it("session filters read a set or one entry, never a bare record", () => {
    expect(normalizeSessionFilterSet({ calendar: { filters: { priority: "Baixa" }, updated_at: "u" } }).calendar).toEqual({ filters: f({ priority: ["Baixa"] }), updated_at: "u" });
    expect(normalizeSessionFilterSet({ filters: null }).kanban).toEqual({ filters: null, updated_at: null });
    expect(normalizeSessionFilterSet({ priority: ["Alta"] }).kanban.filters).toBeNull();
  });
});

describe("isEmptyFilters and filterSignature", () => {
  it.each([
    [null, true],
    [f({}), true],
    [f({ tags: ["no_tags"] }), false],
    [f({ conclusion_to: "2024-01-01" }), false],
  ])("%j is empty: %s", (filters, empty) => {
    expect(isEmptyFilters(filters)).toBe(empty);
  });

  it("ignores list order and keeps the field order", () => {
    expect(filterSignature(f({}))).toBe("__EMPTY__");
    expect(filterSignature(f({ priority: ["Alta", "Baixa"], duedate_to: "2024-01-02" }))).toBe(filterSignature(f({ priority: ["Baixa", "Alta"], duedate_to: "2024-01-02" })));
    expect(filterSignature(f({ status: ["pending"], conclusion_to: "2024-01-02" }))).toBe(
      '{"r":[],"p":[],"s":["pending"],"t":[],"cb":[],"df":"","dt":"","cf":"","ct":"","cnf":"","cnt":"2024-01-02"}',
    );
    expect(filterSignature(f({ status: ["pending"] }))).not.toBe(filterSignature(f({ tags: ["pending"] })));
  });
});

describe("mergeWithMainFilter", () => {
  const main = f({ priority: ["Urgente", "Alta"], duedate_from: "2024-01-01", duedate_to: "2024-12-31", status: ["pending"] });
  it.each([
    ["lists unite, the user's first", f({ priority: ["Alta"] }), f({ priority: ["Alta", "Urgente"], status: ["pending"], duedate_from: "2024-01-01", duedate_to: "2024-12-31" })],
    ["the user's range wins", f({ duedate_from: "2024-05-01", duedate_to: "2024-05-31" }), f({ priority: ["Urgente", "Alta"], status: ["pending"], duedate_from: "2024-05-01", duedate_to: "2024-05-31" })],
    ["a lone user start keeps the main end", f({ duedate_from: "2024-05-01" }), f({ priority: ["Urgente", "Alta"], status: ["pending"], duedate_from: "2024-05-01", duedate_to: "2024-12-31" })],
    ["an empty main list leaves the user's", f({ tags: ["7"], status: ["completed"] }), f({ tags: ["7"], priority: ["Urgente", "Alta"], status: ["completed", "pending"], duedate_from: "2024-01-01", duedate_to: "2024-12-31" })],
  ])("%s", (_name, user, expected) => {
    expect(mergeWithMainFilter(user, main)).toEqual(expected);
  });

  it("sends the user's record alone without a main filter, a single creator as a list", () => {
    expect(mergeWithMainFilter({ ...f({ priority: ["Baixa"] }), created_by: "4" }, null)).toEqual(f({ priority: ["Baixa"], created_by: ["4"] }));
    expect(mergeWithMainFilter({ ...f({}), created_by: "4" }, f({ created_by: ["9", "4"] })).created_by).toEqual(["4", "9"]);
  });
});

describe("unionFilters", () => {
  it("unites lists in order and lets a later bound win", () => {
    const first = f({ responsible: ["1"], duedate_from: "2024-01-01", duedate_to: "2024-12-31" });
    const second = f({ responsible: ["2", "1"], duedate_from: "2024-06-01", created_to: "2024-02-02" });
    expect(unionFilters([first, second])).toEqual(f({ responsible: ["1", "2"], duedate_from: "2024-06-01", duedate_to: "2024-12-31", created_to: "2024-02-02" }));
    expect(unionFilters([])).toEqual(emptyFilters);
  });
});

describe("parameter forms", () => {
  it.each([
    ["tags with no_tags", f({ tags: ["no_tags", "7"] }), { filters: { tags: ["7"], no_tags: 1 } }, { tags: "7", no_tags: 1 }],
    ["no_tags alone", f({ tags: ["no_tags"] }), { filters: { no_tags: 1 } }, { no_tags: 1 }],
    [
      "lists and set bounds only",
      f({ responsible: ["none", "3"], status: ["pending", "in_progress"], created_from: "2024-01-01", duedate_to: "" }),
      { filters: { responsible: ["none", "3"], status: ["pending", "in_progress"], created_from: "2024-01-01" } },
      { responsible: "none,3", status: "pending,in_progress", created_from: "2024-01-01" },
    ],
    ["an empty record", f({}), { filters: {} }, {}],
  ])("%s", (_name, filters, nested, flat) => {
    expect(nestedFilterParams(filters)).toEqual(nested);
    expect(flatFilterParams(filters)).toEqual(flat);
  });

  it("names flat parameters as the request does", () => {
    expect(flatFilterParams(f({ duedate_from: "2024-01-01", priority: ["Alta"] }), { duedate_from: "due_date_from" })).toEqual({ due_date_from: "2024-01-01", priority: "Alta" });
  });
});
