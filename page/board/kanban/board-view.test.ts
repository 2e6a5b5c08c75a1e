import { afterEach, describe, expect, it } from "vitest";
import { queryForTab } from "../header/view-tabs";
import { entriesMatchingSearch, isSortedView, matchesSearch, recalledBoardFilters, rememberBoardFilters, serviceSearchTerm, sortKeyOf } from "./board-view";
import { collapsedKey, readCollapsed, writeCollapsed } from "./collapsed-columns";

describe("the board's search", () => {
  it.each([
    ["one word", "relatório", "relatório"],
    ["the longest of two words", "ver relatório", "relatório"],
    ["the first of two equally long words", "abcd wxyz", "abcd"],
    ["runs of three or more equal letters folded, and a trailing run", "boooom aaa", "bom"],
    ["blank", "   ", ""],
  ])("sends %s", (_name, text, sent) => {
    expect(serviceSearchTerm(text)).toBe(sent);
  });

  it.each([
    ["one word never filters on the page", "Cadastro novo", "xyz", true],
    ["two words: both in the title", "Revisar textos da tela de login", "login textos", true],
    ["two words: one missing", "Revisar textos da tela de login", "login senha", false],
    ["repeated letters folded on both sides", "Aprovação do orçamento", "apprrovação orçamento", true],
  ])("%s", (_name, title, text, shown) => {
    expect(matchesSearch(title, text)).toBe(shown);
  });

  it("a column's list: the very list under a one-word search, the matching entries under two words", () => {
    const entries = [{ card: { title: "Revisar textos da tela de login" } }, { card: { title: "Cadastro novo" } }, {}];
    expect(entriesMatchingSearch(entries, " login ")).toBe(entries);
    expect(entriesMatchingSearch(entries, "login textos")).toEqual([entries[0]]);
  });
});

describe("the sort", () => {
  it.each([
    ["asc", "sort", false, "custom"],
    ["desc", "created_at", true, "desc_created"],
    ["asc", "created_at", true, "asc_created"],
  ])("%s by %s: sorted %s, option %s", (order, sortBy, sorted, key) => {
    expect(isSortedView(order, sortBy)).toBe(sorted);
    expect(sortKeyOf(order, sortBy)).toBe(key);
  });
});

describe("the board's remembered filters", () => {
  afterEach(() => sessionStorage.clear());
  const ENV = "0d6f6b8e-2f7e-4a55-9d3e-5b1c1d1e1f10";

  it("are one memory for the view tabs and the board's change of environment", () => {
    // Leaving the board by a tab stores them; the board entering the environment again reads them.
    queryForTab("board", "list", "?board_search=login&board_priority=alta&task_id=x", ENV, sessionStorage);
    expect(recalledBoardFilters(ENV)).toEqual([
      ["board_search", "login"],
      ["board_priority", "alta"],
    ]);
    // And what the board stores comes back with a tab.
    rememberBoardFilters(ENV, [["board_order", "desc"]]);
    expect(queryForTab("list", "board", "", ENV, sessionStorage).toString()).toBe("board_order=desc");
  });
});

describe("collapsed columns", () => {
  afterEach(() => localStorage.clear());
  const key = collapsedKey(3, 9);

  it("keeps the collapsed keys, and no key at all once none is collapsed", () => {
    writeCollapsed(key, new Set(["10", "11"]));
    expect(JSON.parse(localStorage.getItem(key)!)).toEqual({ "10": true, "11": true });
    writeCollapsed(key, new Set());
    expect(localStorage.getItem(key)).toBeNull();
  });

  it.each([["[1,2]"], ['"texto"'], ["{nope"], ['{"10": false, "11": true}']])("reads %s as a plain map of true values only", (raw) => {
    localStorage.setItem(key, raw);
    expect([...readCollapsed(key)]).toEqual(raw.includes('"11": true') ? ["11"] : []);
  });
});
