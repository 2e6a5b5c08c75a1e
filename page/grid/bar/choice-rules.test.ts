import { describe, expect, it } from "vitest";
import { readsAsAll, showsReset, toggleChoice, togglePerson } from "./choice-rules";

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
