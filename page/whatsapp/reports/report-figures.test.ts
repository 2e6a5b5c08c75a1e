import { describe, expect, it } from "vitest";
import { columnBars, dayMonth, firstName, formatCount, formatRate, funnelBars } from "./report-figures";

describe("the funnel", () => {
  it("a first stage of 200 draws a stage of 50 at 25 %, each bar fainter", () => {
    const bars = funnelBars([
      { stage: "Novo", count: 200 },
      { stage: "Proposta", count: 50 },
      { stage: "Fechado", count: 3 },
    ]);
    expect(bars.map((bar) => [bar.width, bar.opacity])).toEqual([
      [100, 1],
      [25, 0.88],
      [2, 0.76],
    ]);
  });

  it.each([
    ["a first stage of 0 leaves the bars empty", [0, 0], [0, 0]],
    ["no stages", [], []],
  ])("%s", (_case, counts, widths) => {
    expect(funnelBars(counts.map((count) => ({ count }))).map((bar) => bar.width)).toEqual(widths);
  });

  it("a long funnel keeps its last bars visible", () => {
    expect(funnelBars(Array.from({ length: 12 }, () => ({ count: 1 }))).at(-1)!.opacity).toBe(0.1);
  });
});

describe("report figures", () => {
  it.each([
    [[5, 10, 0], [50, 100, 0]],
    [[0, 0], [0, 0]],
  ])("columns %o draw %o", (totals, widths) => {
    expect(columnBars(totals.map((total) => ({ total }))).map((bar) => bar.width)).toEqual(widths);
  });

  it.each([
    [12.5, "pt-BR", "12,5%"],
    [12.5, "en", "12.5%"],
    [null, "pt-BR", "—"],
  ])("rate %s in %s reads %s", (rate, language, text) => {
    expect(formatRate(rate, language)).toBe(text);
  });

  it.each([
    ["Ana Paula Souza", "Ana"],
    ["  bruno  ", "bruno"],
    ["", ""],
  ])("%s: first name %s", (name, first) => {
    expect(firstName(name)).toBe(first);
  });

  it("days and counts", () => {
    expect([dayMonth("2026-12-05"), formatCount(12345, "pt-BR"), formatCount(12345, "en")]).toEqual(["05/12", "12.345", "12,345"]);
  });
});
