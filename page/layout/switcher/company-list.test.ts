import { describe, expect, it } from "vitest";
import type { Enterprise } from "../../companies";
import { COMPANY_SEARCH_THRESHOLD, companiesMatching, isPrintableKey, isSameCompany, languageName, typeAtCaret } from "./company-list";

const company = (id: number, name: string): Enterprise => ({ id, uuid: `u-${id}`, name });

describe("company switcher", () => {
  it("offers the search above six companies", () => {
    expect(COMPANY_SEARCH_THRESHOLD).toBe(6);
  });

  it("keeps the companies whose name holds the text, case ignored", () => {
    const list = [company(1, "Demo"), company(2, "Demo Filial"), company(3, "Acme")];
    expect(companiesMatching(list, " fIL ").map((c) => c.id)).toEqual([2]);
    expect(companiesMatching(list, "")).toHaveLength(3);
  });

  it("knows the current company by id or by uuid", () => {
    expect(isSameCompany(company(1, "A"), { id: 9, uuid: "u-1", name: "A" })).toBe(true);
    expect(isSameCompany(null, company(1, "A"))).toBe(false);
  });

  it.each([
    ["at the end", "ab", null, null, "abc", 3],
    ["in the middle", "ab", 1, 1, "acb", 2],
    ["over a selection", "abcd", 1, 3, "acd", 2],
  ])("types a character %s", (_label, value, start, end, next, caret) => {
    expect(typeAtCaret(value, "c", start, end)).toEqual({ value: next, caret });
  });

  it.each([
    [{ key: "a", ctrlKey: false, metaKey: false, altKey: false }, true],
    [{ key: "ArrowDown", ctrlKey: false, metaKey: false, altKey: false }, false],
    [{ key: "k", ctrlKey: true, metaKey: false, altKey: false }, false],
  ])("%j types a character: %s", (event, printable) => {
    expect(isPrintableKey(event)).toBe(printable);
  });

  it.each([
    ["pt", "Português (BR)"],
    ["en-US", "English"],
    ["es", "es"],
  ])("names the language %s", (code, name) => {
    expect(languageName(code)).toBe(name);
  });
});
