import { describe, expect, it } from "vitest";
import { EndWatch } from "./end-watch";

// tiles of 100 px in a body 300 px high: three visible at a time, two more drawn each side
const VIEWPORT = 300;
const range = (startIndex: number, endIndex: number, count: number) => ({ startIndex, endIndex, overscan: 2, count });
const span = (from: number, to: number) => Array.from({ length: to - from + 1 }, (_, i) => from + i);

describe("EndWatch", () => {
  it.each([
    {
      name: "never scrolled: the visible tiles and their overscan only",
      scrolls: [] as [number, number][],
      range: range(10, 12, 30),
      drawn: span(8, 14),
    },
    {
      name: "a first scroll short of the end: the visible tiles only",
      scrolls: [[1400, 2000]] as [number, number][],
      range: range(14, 16, 30),
      drawn: span(12, 18),
    },
    {
      name: "first noted at the end (a list mounted in a body scrolled there), then cards came in below: the new end's screenful too",
      scrolls: [[1700, 2000]] as [number, number][],
      range: range(17, 19, 30),
      drawn: [...span(15, 21), ...span(25, 29)],
    },
    {
      name: "scrolled to the end, then cards came in below: the new end's screenful too",
      scrolls: [
        [1700, 2000],
        [1700, 2000],
      ] as [number, number][],
      range: range(17, 19, 30),
      drawn: [...span(15, 21), ...span(25, 29)],
    },
    {
      name: "cards came in between two scrolls to the end: still at the end",
      scrolls: [
        [1700, 2000],
        [1700, 2600],
      ] as [number, number][],
      range: range(17, 19, 30),
      drawn: [...span(15, 21), ...span(25, 29)],
    },
    {
      name: "scrolled back up from the end: the visible tiles only",
      scrolls: [
        [1700, 2000],
        [900, 2000],
      ] as [number, number][],
      range: range(9, 11, 30),
      drawn: span(7, 13),
    },
    {
      name: "the new end overlaps what is drawn: each tile once, in order",
      scrolls: [
        [1700, 2000],
        [1700, 2000],
      ] as [number, number][],
      range: range(17, 19, 22),
      drawn: span(15, 21),
    },
    {
      name: "a list no taller than the body has no end to watch",
      scrolls: [
        [0, 250],
        [0, 250],
      ] as [number, number][],
      range: range(0, 2, 3),
      drawn: span(0, 2),
    },
  ])("$name", ({ scrolls, range: given, drawn }) => {
    const watch = new EndWatch();
    for (const [offset, total] of scrolls) watch.scrolled(offset, VIEWPORT, total, 100);
    expect(watch.indexes(given)).toEqual(drawn);
  });

  it("a body not laid out yet (no height) is never at the end", () => {
    const watch = new EndWatch();
    watch.scrolled(0, 0, 2000, 100);
    watch.scrolled(0, 0, 2000, 100);
    expect(watch.indexes(range(0, 0, 30))).toEqual(span(0, 2));
  });
});
