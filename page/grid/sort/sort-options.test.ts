import { describe, expect, it } from "vitest";
import { chooseSort, creationSortOptions, sortIndicator, type SortOption } from "./sort-options";

const options = creationSortOptions("Data de criação");
const priorityAsc: SortOption = { key: "priority_asc", label: "Prioridade ↑", order: "asc", sortBy: "priority" };

describe("chooseSort", () => {
  it.each([
    ["another option sets both", options[1]!, { order: "desc", sortBy: "created_at" }, undefined, { order: "asc", sortBy: "created_at" }],
    ["the chosen one again goes to the default", options[1]!, { order: "asc", sortBy: "created_at" }, options[0], { order: "desc", sortBy: "created_at" }],
    ["the chosen one without a default clears", priorityAsc, { order: "asc", sortBy: "priority" }, null, { order: "", sortBy: "" }],
  ])("%s", (_name, option, state, defaultSelection, next) => {
    expect(chooseSort(option, state, defaultSelection)).toEqual(next);
  });
});

describe("sortIndicator", () => {
  it.each([
    ["the first option is the default when none is named", { order: "desc", sortBy: "created_at" }, undefined, undefined, false],
    ["leaving the first option", { order: "asc", sortBy: "created_at" }, undefined, undefined, true],
    ["no default: any sort shows", { order: "asc", sortBy: "" }, null, undefined, true],
    ["no default and no sort", { order: "", sortBy: "" }, null, undefined, false],
    ["a named default kept", { order: "asc", sortBy: "created_at" }, options[1], undefined, false],
    ["the view's own indicator wins", { order: "", sortBy: "" }, null, true, true],
  ])("%s", (_name, state, defaultSelection, explicit, dot) => {
    expect(sortIndicator(options, state, defaultSelection, explicit)).toBe(dot);
  });
});
