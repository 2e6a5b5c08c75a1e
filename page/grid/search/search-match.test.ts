import { describe, expect, it } from "vitest";
import { highlightTerm, matchesSearch, tokenizeSearch } from "./search-match";

describe("tokenizeSearch", () => {
  it.each([
    ["  Relatório   Mensal ", ["relatório", "mensal"]],
    ["   ", []],
    ["Uma", ["uma"]],
  ])("%j gives %j", (text, words) => {
    expect(tokenizeSearch(text)).toEqual(words);
  });
});

describe("matchesSearch", () => {
  it.each([
    ["Reunião semanal", ["semanal", "reuniao"], false],
    ["Reunião semanal", ["semanal", "reunião"], true],
    ["Caaasa", ["casa"], true],
    ["Carro azul", ["caro"], true],
    ["Relatório mensal de vendas", ["relatório", "mensal"], true],
    ["Relatório anual", ["relatório", "mensal"], false],
    ["RELATÓRIO Mensal", ["relatório", "mensal"], true],
    ["qualquer", [], true],
  ] as const)("%j with %j: %s", (title, words, shown) => {
    expect(matchesSearch(title, words)).toBe(shown);
  });
});

describe("highlightTerm", () => {
  it.each([
    ["plano de ação anual", "plano"],
    ["socorrooo", "socorro"],
    ["casaa", "casa"],
    ["relatório mensal", "relatório"],
    ["  café  ", "café"],
    ["   ", "   "],
    ["", ""],
  ])("%j gives %j", (text, term) => {
    expect(highlightTerm(text)).toBe(term);
  });

  it("gives an empty text for no text", () => {
    expect(highlightTerm(undefined)).toBe("");
  });
});
