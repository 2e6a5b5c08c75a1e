import { parseAsArrayOf, parseAsString, parseAsStringLiteral } from "nuqs";
import { describe, expect, it } from "vitest";
import { viewParamsOf, viewStateFrom } from "./view-query";

const parsers = {
  v_search: parseAsString.withDefault(""),
  v_order: parseAsStringLiteral(["asc", "desc"] as const).withDefault("asc"),
  v_tags: parseAsArrayOf(parseAsString).withDefault([]),
  v_from: parseAsString,
};

describe("a view's parameters and back", () => {
  it("leaves out empty values and defaults, and joins lists", () => {
    expect(viewParamsOf({ v_search: "tela login", v_order: "asc", v_tags: ["a", "b"], v_from: null }, { v_order: "asc" })).toEqual([
      ["v_search", "tela login"],
      ["v_tags", "a,b"],
    ]);
  });

  it("clears every parameter not named, parses the named ones and drops unknown names", () => {
    expect(viewStateFrom(parsers, [["v_search", "tela login"], ["v_tags", "a,b"], ["other", "x"]])).toEqual({
      v_search: "tela login",
      v_order: null,
      v_tags: ["a", "b"],
      v_from: null,
    });
  });

  it("leaves kept parameters alone, even when the stored pairs name them", () => {
    expect(viewStateFrom(parsers, [["v_order", "desc"], ["v_from", "2026-12-01"]], new Set(["v_order"]))).toEqual({
      v_search: null,
      v_tags: null,
      v_from: "2026-12-01",
    });
  });

  it("reads back what it wrote", () => {
    const shown = { v_search: "x", v_order: "desc", v_tags: ["a"], v_from: "2026-12-01" };
    expect(viewStateFrom(parsers, viewParamsOf(shown))).toEqual(shown);
  });
});
