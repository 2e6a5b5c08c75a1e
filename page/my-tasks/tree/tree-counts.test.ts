import { describe, expect, it } from "vitest";
import { treeCounts, treeRequest, treeTarget } from "./tree-counts";

describe("tasks tree counts", () => {
  it.each([
    [{ all: 12, private: 5, overdue: 3, noDue: 4 }, { all: 12, private: 5, public: 7, onTime: 9, overdue: 3, noDue: 4 }],
    [{ all: 12, private: undefined, overdue: 3, noDue: 0 }, { all: 12, private: undefined, public: undefined, onTime: 9, overdue: 3, noDue: 0 }],
    [{ all: 2, private: 5, overdue: "x", noDue: null }, { all: 2, private: 5, public: 0, onTime: undefined, overdue: undefined, noDue: undefined }],
    [{}, { all: undefined, private: undefined, public: undefined, onTime: undefined, overdue: undefined, noDue: undefined }],
  ])("%j reads %j", (read, counts) => {
    expect(treeCounts(read)).toEqual(counts);
  });

  it("asks with the inbox query's defaults and one difference each", () => {
    expect(treeRequest(3, 1, { expired: "yes" })).toMatchObject({ user_id: 3, enterprise_id: 1, search: "", order: "asc", column: "priority", completed: "not_conclusion", filter_by: "all", expired: "yes" });
  });
});

describe("tasks tree rows", () => {
  it.each([
    ["overdue", "upcoming=no&inbox_search=x", "/c/u/my-tasks/list?inbox_search=x&expired=yes"],
    ["noDue", "expired=yes", "/c/u/my-tasks/list?upcoming=no"],
    ["all", "inbox_private=private", "/c/u/my-tasks/list"],
    ["public", "", "/c/u/my-tasks/list?inbox_private=public"],
  ] as const)("%s from ?%s leads to %s", (row, current, target) => {
    expect(treeTarget("/c/u", new URLSearchParams(current), row)).toBe(target);
  });
});
