import { describe, expect, it } from "vitest";
import type { BoardCardEntry, ColumnCardPage, ColumnPages } from "./board-types";
import { withFirstPage } from "./first-page-update";

const entry = (id: number, title = `card ${id}`): BoardCardEntry => ({ card_pivot_id: 100 + id, card_id: id, pipeline_id: 1, card: { id, title } });
const page = (ids: number[], currentPage: number, hasMore: boolean, total = 6): ColumnCardPage => ({
  cards: ids.map((id) => entry(id)),
  currentPage,
  lastPage: 3,
  total,
  nextCursor: null,
  hasMore,
});
const held: ColumnPages = { pages: [page([1, 2], 1, true), page([3, 4], 2, true), page([5, 6], 3, false)], pageParams: [1, 2, 3] };
const ids = (pages: ColumnPages) => pages.pages.map((p) => p.cards.map((e) => e.card_id));

describe("withFirstPage", () => {
  it.each([
    ["an edited card of the first page keeps the pages past it", [1, 2], [[1, 2], [3, 4], [5, 6]]],
    ["a new card on top pushes the first page's last card to the second", [9, 1], [[9, 1], [2, 3, 4], [5, 6]]],
  ])("%s", (_name, first, expected) => {
    const next = withFirstPage(held, page(first, 1, true));
    expect(ids(next)).toEqual(expected);
    expect(next.pageParams).toEqual([1, 2, 3]);
    // the last page still says where paging stands, so nothing is fetched again
    expect(next.pages.at(-1)).toMatchObject({ currentPage: 3, hasMore: false });
  });

  it("takes the edited copy of the first page", () => {
    const edited = { ...page([1, 2], 1, true), cards: [entry(1, "novo título"), entry(2)] };
    expect(withFirstPage(held, edited).pages[0]!.cards[0]!.card.title).toBe("novo título");
  });

  it.each([
    ["nothing is held", undefined, page([1, 2], 1, true)],
    ["only the first page was loaded", { pages: [page([1, 2], 1, true)], pageParams: [1] }, page([1, 2], 1, true)],
    ["the page says the column ends", held, page([1, 2], 1, false, 2)],
    ["the page shares no card with what is held", held, page([7, 8], 1, true)],
    ["a card moved up from a later page pushed others down", held, page([1, 5], 1, true)],
    ["a card of the first page went", held, page([1, 3], 1, true)],
  ])("leaves only the first page when %s", (_name, before, first) => {
    expect(withFirstPage(before, first)).toEqual({ pages: [first], pageParams: [1] });
  });
});
