import { describe, expect, it } from "vitest";
import { DEFAULT_PAGE, placementId, type BoardEntry, type BoardState } from "./board-entry";
import { chooseCardTarget, columnDropIndex, placeByAnswer, placeCard, reorderColumns, resolveDropTarget, sortedDisplayIndex } from "./move-rules";

const entry = (pivot: number, card = pivot, created = "2026-01-01 10:00:00"): BoardEntry => ({
  card_pivot_id: pivot,
  card_id: card,
  card: { id: card, uuid: `u-${card}`, created_at: created },
});
const column = (...cards: BoardEntry[]) => ({ cards, page: { ...DEFAULT_PAGE, total: cards.length } });
const ids = (state: BoardState, key: string) => state[key]!.cards.map((e) => e.card_pivot_id);

const board = (): BoardState => ({ a: column(entry(1), entry(2), entry(3), entry(4)), b: column(entry(10), entry(11)), e: column() });

describe("resolving a drop into a column and index", () => {
  it.each([
    ["gap before index 3 of its own column, coming from index 1", "p2", { kind: "gap", columnKey: "a", index: 3 }, { columnKey: "a", index: 2 }],
    ["gap above its own place", "p3", { kind: "gap", columnKey: "a", index: 0 }, { columnKey: "a", index: 0 }],
    ["gap after the last tile of another column", "p2", { kind: "gap", columnKey: "b", index: 2 }, { columnKey: "b", index: 2 }],
    ["an empty column", "p2", { kind: "empty", columnKey: "e" }, { columnKey: "e", index: 0 }],
    ["the dragged tile itself", "p3", { kind: "tile", placement: "p3" }, { columnKey: "a", index: 2 }],
    ["a tile of its own column: that tile's index at drag start", "p1", { kind: "tile", placement: "p4" }, { columnKey: "a", index: 3 }],
    ["a tile of another column", "p2", { kind: "tile", placement: "p11" }, { columnKey: "b", index: 1 }],
    ["a gap past the end is clamped", "p2", { kind: "gap", columnKey: "b", index: 9 }, { columnKey: "b", index: 2 }],
  ] as const)("%s", (_name, placement, target, expected) => {
    const state = board();
    expect(resolveDropTarget(state, state, { sourceKey: "a", placement }, target)).toEqual(expected);
  });

  it("a tile in no column resolves to nothing", () => {
    const state = board();
    expect(resolveDropTarget(state, state, { sourceKey: "a", placement: "p1" }, { kind: "tile", placement: "p99" })).toBeNull();
  });
});

describe("placing a card", () => {
  it("moves inside a column and reports the final index", () => {
    const state = board();
    const to = resolveDropTarget(state, state, { sourceKey: "a", placement: "p2" }, { kind: "gap", columnKey: "a", index: 3 })!;
    const placed = placeCard(state, "p2", to)!;
    expect(placed).toMatchObject({ fromKey: "a", toKey: "a", index: 2, changed: true });
    expect(ids(placed.state, "a")).toEqual([1, 3, 2, 4]);
  });

  it("same column, same order: nothing changed", () => {
    const state = board();
    const placed = placeCard(state, "p2", { columnKey: "a", index: 1 })!;
    expect(placed.changed).toBe(false);
    expect(placed.state).toBe(state);
  });

  it("moves the dragged placement only when the card stands in two columns", () => {
    const state: BoardState = { a: column(entry(1, 7), entry(2)), b: column(entry(3, 7)) };
    const placed = placeCard(state, "p3", { columnKey: "a", index: 0 })!;
    expect(ids(placed.state, "a")).toEqual([3, 1, 2]);
    expect(ids(placed.state, "b")).toEqual([]);
    expect(placed.state.a!.cards.map(placementId)).toEqual(["p3", "p1", "p2"]);
  });
});

describe("the place on a sorted board", () => {
  const others = [entry(5, 5, "2026-03-05 00:00:00"), entry(3, 3, "2026-03-03 00:00:00"), entry(1, 1, "2026-03-01 00:00:00")];
  it.each([
    ["desc: among the others by creation time", "2026-03-04 00:00:00", 6, "desc", 1],
    ["desc: the newest goes first", "2026-04-01 00:00:00", 6, "desc", 0],
    ["desc: same time, smaller link ids after it", "2026-03-03 00:00:00", 4, "desc", 1],
    ["a missing time counts as the largest", "", 6, "desc", 0],
  ] as const)("%s", (_name, created, pivot, order, expected) => {
    expect(sortedDisplayIndex(others, entry(pivot, pivot, created), order)).toBe(expected);
  });
  it("asc: the first one created later", () => {
    const asc = [...others].reverse();
    expect(sortedDisplayIndex(asc, entry(6, 6, "2026-03-04 00:00:00"), "asc")).toBe(2);
    expect(sortedDisplayIndex(asc, entry(6, 6, "2027-01-01 00:00:00"), "asc")).toBe(3);
  });
});

describe("choosing among the targets", () => {
  it("gaps win over tiles, tiles over drop zones; ties by the larger value", () => {
    const under = [
      { id: "card-p1", kind: "tile", value: 0.9 },
      { id: "drop-gap-1-a", kind: "gap", value: 0.1 },
      { id: "drop-gap-2-a", kind: "gap", value: 0.3 },
    ] as const;
    expect(chooseCardTarget([...under], [], null)).toBe("drop-gap-2-a");
  });
  it("falls back to the intersecting targets, then to the last one", () => {
    expect(chooseCardTarget([], [{ id: "drop-empty-b", kind: "drop", value: 0.2 }], "x")).toBe("drop-empty-b");
    expect(chooseCardTarget([], [], "card-p3")).toBe("card-p3");
  });
});

describe("column drops", () => {
  const all = [
    { key: "A", hidden: false },
    { key: "B", hidden: false },
    { key: "H", hidden: true },
    { key: "C", hidden: false },
    { key: "D", hidden: false },
  ];
  it("B onto D with a hidden column between: sort 4, visible A C D B", () => {
    const drop = columnDropIndex(all, ["A", "B", "C", "D"], "B", "D")!;
    expect(drop).toEqual({ visible: ["A", "C", "D", "B"], index: 4 });
    const columns = all.map((c, sort) => ({ id: c.key, sort }));
    const reordered = reorderColumns(columns, "B", drop.index);
    expect(reordered).toEqual([
      { id: "A", sort: 0 },
      { id: "H", sort: 1 },
      { id: "C", sort: 2 },
      { id: "D", sort: 3 },
      { id: "B", sort: 4 },
    ]);
  });
  it("a drop on itself changes nothing", () => {
    expect(columnDropIndex(all, ["A", "B", "C", "D"], "B", "B")).toBeNull();
  });
});

describe("the service's place for the moved card", () => {
  const eight = Array.from({ length: 8 }, (_, i) => entry(i + 1));
  it.each([
    ["beyond the loaded page: removed", { view_position: 10, view_total: 30 }, [1, 2, 4, 5, 6, 7, 8]],
    ["the whole column loaded: placed last", { view_position: 10, view_total: 8 }, [1, 2, 4, 5, 6, 7, 8, 3]],
    ["inside the page: at its position", { view_position: 0, view_total: 30 }, [3, 1, 2, 4, 5, 6, 7, 8]],
    ["no position: kept", {}, [1, 2, 3, 4, 5, 6, 7, 8]],
  ] as const)("%s", (_name, to, expected) => {
    expect(placeByAnswer(eight, "p3", to).map((e) => e.card_pivot_id)).toEqual(expected);
  });
});
