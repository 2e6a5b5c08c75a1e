import { describe, expect, it } from "vitest";
import { clientPage, excerptOf, highlightParts, searchPageNumbers } from "./search-text";

describe("excerpts", () => {
  const long = "a".repeat(450) + "alvo" + "b".repeat(46);
  it.each([
    ["a short text whole", "curto alvo", "alvo", "curto alvo"],
    ["a 200-character text whole", "x".repeat(200), "alvo", "x".repeat(200)],
    ["a long text around its match, cut in front", long, "ALVO", `...${long.slice(350)}`],
    ["a long text without the match from its start", "y".repeat(300), "alvo", `${"y".repeat(200)}...`],
    ["a match near the start, cut behind", "alvo" + "z".repeat(300), "alvo", `alvo${"z".repeat(100)}...`],
  ])("shows %s", (_, text, search, expected) => {
    expect(excerptOf(text, search)).toBe(expected);
  });
});

describe("highlights", () => {
  it.each([
    ["every occurrence, ignoring case", "Ab ab AB", "ab", ["Ab", " ", "ab", " ", "AB"], [true, false, true, false, true]],
    ["pattern characters literally", "f(+ x f(+", "(+", ["f", "(+", " x f", "(+"], [false, true, false, true]],
    ["nothing for an empty search", "texto", "", ["texto"], [false]],
    ["a dot as a dot", "a.b axb", ".", ["a", ".", "b axb"], [false, true, false]],
  ])("marks %s", (_, text, search, parts, matches) => {
    const result = highlightParts(text, search);
    expect(result.map((p) => p.text)).toEqual(parts);
    expect(result.map((p) => p.match)).toEqual(matches);
  });
});

describe("searchPageNumbers", () => {
  it.each([
    [1, 1, [1]],
    [2, 5, [1, 2, 3, 4, 5]],
    [1, 10, [1, 2, 3, 4, "gap", 10]],
    [3, 10, [1, 2, 3, 4, "gap", 10]],
    [5, 10, [1, "gap", 4, 5, 6, "gap", 10]],
    [8, 10, [1, "gap", 7, 8, 9, 10]],
    [10, 10, [1, "gap", 7, 8, 9, 10]],
  ])("page %i of %i", (current, last, expected) => {
    expect(searchPageNumbers(current, last)).toEqual(expected);
  });
});

describe("client pages of the all-chats search", () => {
  const hits = Array.from({ length: 45 }, (_, i) => i);
  it.each([
    [1, 1, 20],
    [2, 2, 20],
    [3, 3, 5],
    [7, 3, 5],
  ])("URL page %i shows page %i with %i hits", (wanted, page, count) => {
    const shown = clientPage(hits, wanted);
    expect(shown).toMatchObject({ page, last: 3 });
    expect(shown.rows).toHaveLength(count);
  });
  it("has one page without hits", () => expect(clientPage([], 4)).toEqual({ page: 1, last: 1, rows: [] }));
});
