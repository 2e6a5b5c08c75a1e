import { describe, expect, it } from "vitest";
import { lastPassed } from "./side-toc";

describe("the heading scrolled to", () => {
  const ids = ["a", "b", "c", "d", "e"];
  const tops: Record<string, number> = { a: -300, b: -10, c: 80, d: 400, e: 900 };

  it.each([
    { line: -500, expected: undefined },
    { line: -300, expected: "a" },
    { line: 0, expected: "b" },
    { line: 80, expected: "c" },
    { line: 899, expected: "d" },
    { line: 5000, expected: "e" },
  ])("is the last heading at or above the line $line", ({ line, expected }) => {
    expect(lastPassed(ids, line, (id) => tops[id])).toBe(expected);
  });

  it("measures a few headings of a long list, not each", () => {
    const many = Array.from({ length: 1000 }, (_, i) => `h${i}`);
    const measured: string[] = [];
    const found = lastPassed(many, 5000, (id) => {
      measured.push(id);
      return Number(id.slice(1)) * 10;
    });
    expect(found).toBe("h500");
    expect(measured.length).toBeLessThanOrEqual(11);
  });

  it("is none without headings, and a heading not drawn counts as below the line", () => {
    expect(lastPassed([], 100, () => 0)).toBeUndefined();
    expect(lastPassed(["a", "b"], 100, (id) => (id === "a" ? 0 : undefined))).toBe("a");
  });
});
