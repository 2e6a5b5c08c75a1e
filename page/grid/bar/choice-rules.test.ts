import { describe, expect, it } from "vitest";
import { rankPeople, readsAsAll, showsReset, toggleChoice, togglePerson } from "./choice-rules";

describe("toggleChoice", () => {
  const statuses = ["pending", "in_progress", "completed"];
  it.each([
    ["Sem tag after two labels leaves it alone", "tags", "no_tags", ["7", "8"], [], false, ["no_tags"]],
    ["a label after Sem tag leaves the label", "tags", "7", ["no_tags"], [], false, ["7"]],
    ["a chosen value is removed", "priority", "Alta", ["Alta", "Baixa"], [], false, ["Baixa"]],
    ["all three statuses with allAsEmpty read as all", "status", "completed", ["pending", "in_progress"], statuses, true, []],
    ["without allAsEmpty they stay", "status", "completed", ["pending", "in_progress"], statuses, false, statuses],
  ])("%s", (_name, key, value, chosen, all, allAsEmpty, next) => {
    expect(toggleChoice(key, value, chosen, all, allAsEmpty)).toEqual(next);
  });
});

describe("togglePerson", () => {
  it.each([
    ["Sem responsável stands alone", "none", ["3", "4"], ["none"]],
    ["Sem responsável again clears", "none", ["none"], []],
    ["a person removes Sem responsável", "3", ["none"], ["3"]],
    ["a chosen person is removed", "3", ["3", "4"], ["4"]],
  ])("%s", (_name, value, chosen, next) => {
    expect(togglePerson(value, chosen)).toEqual(next);
  });
});

describe("readsAsAll and showsReset", () => {
  it("reads nothing and everything as all", () => {
    expect([readsAsAll([], ["a", "b"]), readsAsAll(["a", "b"], ["a", "b"]), readsAsAll(["a"], ["a", "b"])]).toEqual([true, true, false]);
  });

  const reset = () => undefined;
  it.each([
    ["nothing set", {}, false],
    ["filters", { hasActiveFilters: true }, true],
    ["a sort", { sort: { hasActiveSort: true } }, true],
    ["a search", { search: { committedValue: "x" } }, true],
    ["a hidden column", { columnVisibility: { visibility: { title: true, due: false } } }, true],
  ])("%s", (_name, part, shown) => {
    expect(showsReset({ onResetFilters: reset, ...part })).toBe(shown);
    expect(showsReset(part)).toBe(false);
  });
});

describe("rankPeople", () => {
  const all = { value: "__all__", label: "Todos" };
  const none = { value: "none", label: "Sem responsável" };
  const people = [
    { value: "2", label: "Sergio" },
    { value: "1", label: "Ana Souza" },
    { value: "3", label: "Tomás" },
  ];
  const order = (query: string) => rankPeople(query, all, people, none).map((e) => e.label);
  it.each([
    ["no query: all, people by name, none last", "", ["Todos", "Ana Souza", "Sergio", "Tomás", "Sem responsável"]],
    ["a start outranks a match inside a name", "s", ["Todos", "Sergio", "Sem responsável", "Ana Souza", "Tomás"]],
    ["the none entry rises when the query starts it", "sem", ["Sem responsável"]],
    ["the all entry stays first when the query starts it", "to", ["Todos", "Tomás"]],
    ["what matches nothing is hidden", "xyz", []],
  ])("%s", (_name, query, expected) => {
    expect(order(query)).toEqual(expected);
  });
});
