import { describe, expect, it } from "vitest";
import { TileSizes } from "./tile-sizes";

describe("TileSizes", () => {
  it.each([
    { name: "nothing measured yet", notes: [] as [string, number][], estimate: 118 },
    { name: "the mean of the tiles measured", notes: [["a", 160], ["b", 165]] as [string, number][], estimate: 163 },
    { name: "a tile measured again counts once, at its new height", notes: [["a", 100], ["b", 160], ["a", 170]] as [string, number][], estimate: 165 },
    { name: "an unrendered (zero-height) tile is not counted", notes: [["a", 150], ["b", 0]] as [string, number][], estimate: 150 },
  ])("$name", ({ notes, estimate }) => {
    const sizes = new TileSizes(118);
    for (const [key, size] of notes) sizes.note(key, size);
    expect(sizes.estimate()).toBe(estimate);
  });
});
