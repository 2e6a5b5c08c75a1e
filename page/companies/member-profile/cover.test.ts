import { describe, expect, it } from "vitest";
import { coverGradient, darken, lighten, normaliseColor } from "./cover";

describe("profile cover", () => {
  it.each([
    ["5A1", "#55aa11"],
    ["#5a1", "#55aa11"],
    ["#5A1880FF", "#5a1880"],
    ["purple", "#5a1880"],
    [null, "#5a1880"],
  ])("%j normalises to %s", (value, hex) => {
    expect(normaliseColor(value)).toBe(hex);
  });

  it("lightens toward white and darkens by multiplying", () => {
    expect(lighten("#000000", 0.18)).toBe("#2e2e2e");
    expect(darken("#ffffff", 0.4)).toBe("#999999");
    expect(coverGradient("5A1")).toBe(`linear-gradient(135deg, ${lighten("#55aa11", 0.18)} 0%, #55aa11 45%, ${darken("#55aa11", 0.4)} 100%)`);
  });
});
