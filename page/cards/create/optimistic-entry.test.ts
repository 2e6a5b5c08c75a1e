import { describe, expect, it } from "vitest";
import { swapTemporaryIds } from "./optimistic-entry";

const TEMP = 1700000000000.5;
const temp = { id: TEMP, card_id: TEMP, card: { id: TEMP, uuid: "u-temp" } };
const other = { id: 7, card_id: 7, card: { id: 7, uuid: "u-7" } };
const ids = { cardId: 42, cardPivotId: 43, card: { id: 42, uuid: "u-42" } };
const swapped = { id: TEMP, card_id: 42, card_pivot_id: 43, card: { id: 42, uuid: "u-42" } };

const plainBoard = (cards: unknown[]) => ({ pipelines: [{ id: 1, cards, total_cards: cards.length }, { id: 2, cards: [other], total_cards: 1 }] });
const pagedBoard = (data: unknown[]) => ({ columns: [{ id: 1, cards: { data, total: data.length, current_page: 1 } }] });
const columnPages = (first: unknown[]) => ({ pages: [{ data: first, total: first.length + 1 }, { data: [other], total: first.length + 1 }] });

describe("the temporary entry in the cached boards and lists", () => {
  it.each([
    ["a board with plain columns", plainBoard([other, temp]), plainBoard([other, swapped])],
    ["a board with paged columns", pagedBoard([temp]), pagedBoard([swapped])],
    ["a column's pages", columnPages([temp]), { pages: [{ data: [swapped], total: 2 }, { data: [other], total: 2 }] }],
    ["a single column list", { cards: [temp], total: 1 }, { cards: [swapped], total: 1 }],
  ])("takes the service's ids in %s, totals unchanged", (_, data, expected) => {
    expect(swapTemporaryIds(data, TEMP, ids)).toEqual(expected);
  });

  it.each([
    ["a board", plainBoard([other])],
    ["a paged board", pagedBoard([other])],
    ["a column's pages", { pages: [{ data: [other], total: 1 }] }],
  ])("answers %s itself when nothing holds the temporary id", (_, data) => {
    expect(swapTemporaryIds(data, TEMP, ids)).toBe(data);
  });
});
