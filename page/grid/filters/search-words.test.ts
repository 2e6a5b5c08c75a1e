import { describe, expect, it } from "vitest";
import { highlightTerm, matchesSearch, tokenizeSearch } from "./search-words";

describe("grid search words", () => {
  it.each([
    ["", []],
    ["   ", []],
    [" Relatorio  Mensal ", ["relatorio", "mensal"]],
  ])("tokenizeSearch(%j)", (text, words) => expect(tokenizeSearch(text)).toEqual(words));

  it.each([
    ["Relatório mensal de vendas", [], true],
    ["Relatorio mensal de vendas", ["relatorio", "mensal"], true],
    ["Relatorio trimestral", ["relatorio", "mensal"], false],
    ["Relatorrio Mensall", ["relatorio", "mensal"], true],
    // accents are not folded
    ["Relatório mensal", ["relatorio"], false],
  ])("matchesSearch(%j, %j)", (text, words, expected) => expect(matchesSearch(text, words)).toBe(expected));

  it.each([
    ["", ""],
    ["  ", "  "],
    ["relatorio", "relatorio"],
    ["relatorio mensal", "relatorio"],
    ["ab cd", "ab"],
    ["caaarro", "carro"],
    ["reuniãoo", "reunião"],
  ])("highlightTerm(%j) is %j", (text, term) => expect(highlightTerm(text)).toBe(term));
});
