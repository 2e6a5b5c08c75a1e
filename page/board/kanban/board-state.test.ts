import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_PAGE, type BoardEntry, type BoardState } from "./board-entry";
import { mayLoadNextPage, pageInfoOf, reconcileBoard, shapeBoard } from "./board-state";
import { applyLiveEvent, LiveUpdateQueue, type LiveEvent } from "./live-updates";

const entry = (pivot: number, card = pivot, extra: Record<string, unknown> = {}): BoardEntry => ({
  card_pivot_id: pivot,
  card_id: card,
  card: { id: card, title: `Card ${card}`, ...extra },
});
const column = (id: number, cards: BoardEntry[], total = cards.length) => ({ id, sort: id, cards: { data: cards, total, current_page: 1, last_page: Math.ceil(total / 8) || 1 } });
const ids = (state: BoardState, key: string) => state[key]!.cards.map((e) => e.card_pivot_id);

describe("the board state from the board answer", () => {
  it("keeps the same state object when the answer shows the same", () => {
    const first = reconcileBoard({}, [column(1, [entry(1), entry(2)])]);
    const again = reconcileBoard(first, [column(1, [entry(1), entry(2)])]);
    expect(again).toBe(first);
  });

  // a list read from the local database lacks what only the service holds: the answer's must replace it
  it.each([
    ["a cover", { last_annex: { url: "https://files.test/capa.png" } }],
    ["an attachment count", { attachments_count: 1 }],
    ["a comment count", { comments_count: 3 }],
    ["a due date", { due_date: "2026-12-20 10:00:00" }],
    ["a description", { description: "Nova descrição" }],
  ])("takes the answer's list when it brings %s the held one lacks", (_what, extra) => {
    const held = reconcileBoard({}, [column(1, [entry(1), entry(2)])]);
    const next = reconcileBoard(held, [column(1, [entry(1, 1, extra), entry(2)])]);
    expect(next["1"]!.cards[0]!.card).toMatchObject(extra);
  });

  // the board answer holds a column's first page; a pushed card refetches or rewrites it while the column has loaded more
  it("keeps the cards a column loaded past the first page, unless the answer says the column ends there or the view changed", () => {
    const loaded = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12].map((n) => entry(n));
    const held = reconcileBoard({}, [column(1, loaded, 12)]);
    const firstPage = (cards: BoardEntry[], total: number) => [{ id: 1, sort: 1, cards: { data: cards, total, current_page: 1, last_page: 2, has_more: total > cards.length } }];
    // a new card on top, and card 12 moved up into the first page
    const answer = [entry(99), entry(12), ...loaded.slice(0, 8)];
    const keep = { keepLoadedPast: true };
    expect(ids(reconcileBoard(held, firstPage(answer, 13), keep), "1")).toEqual([99, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11]);
    expect(ids(reconcileBoard(held, firstPage(answer.slice(0, 4), 4), keep), "1")).toEqual([99, 12, 1, 2]);
    // the lists of another view are not this one's to extend
    expect(ids(reconcileBoard(held, firstPage(answer, 13)), "1")).toEqual([99, 12, 1, 2, 3, 4, 5, 6, 7, 8]);
  });

  // a refetch leaves a first page that stops short; cards pushed to the column's end are then put after it
  it("keeps the cards a column loaded past a first page the answer's pushed cards follow", () => {
    const pushed = (n: number) => ({ ...entry(n), pushed_to_end: true });
    const loaded = [...[1, 2, 3, 4, 5, 6, 7, 8, 9, 10].map((n) => entry(n)), pushed(11)];
    const held = reconcileBoard({}, [column(1, loaded, 11)]);
    const answer = [...loaded.slice(0, 8), held["1"]!.cards[10]!, pushed(12)];
    const next = reconcileBoard(held, [{ id: 1, sort: 1, cards: { data: answer, total: 12, current_page: 1, last_page: 2, has_more: true } }], { keepLoadedPast: true });
    expect(ids(next, "1")).toEqual([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]);
  });

  // a pushed card goes into the board answer and the column list as one entry, which the state then holds too
  it("takes an answer listing the very entries held: same state, or a new total over the same list", () => {
    const held = reconcileBoard({}, [column(1, [entry(1), entry(2)]), column(2, [entry(3)])]);
    const shared = (total?: number) => [column(1, held["1"]!.cards, total), column(2, [...held["2"]!.cards])];
    expect(reconcileBoard(held, shared())).toBe(held);
    const grown = reconcileBoard(held, shared(30));
    expect(grown["1"]!.cards).toBe(held["1"]!.cards);
    expect(grown["1"]!.page).toMatchObject({ total: 30, has_more: true });
    expect(grown["2"]).toBe(held["2"]);
  });

  it("keeps both placements of a card shown in two columns", () => {
    const state = reconcileBoard({}, [column(1, [entry(1, 7)]), column(2, [entry(2, 7), entry(3)])]);
    expect([ids(state, "1"), ids(state, "2")]).toEqual([[1], [2, 3]]);
  });

  it("leaves a placement where the board holds it when the answer still has it in another column", () => {
    const held: BoardState = { "1": { cards: [], page: DEFAULT_PAGE }, "2": { cards: [entry(1)], page: DEFAULT_PAGE } };
    const next = reconcileBoard(held, [column(1, [entry(1)]), column(2, [entry(1)])]);
    expect([ids(next, "1"), ids(next, "2")]).toEqual([[], [1]]);
  });

  it("keeps a custom field's value the answer left empty", () => {
    const input = (value: unknown) => ({ inputs: [{ name: "Cliente", type: "text", value, color: value ? "#f00" : null }] });
    const held = reconcileBoard({}, [column(1, [entry(1, 1, input("ACME"))])]);
    const next = reconcileBoard(held, [column(1, [entry(1, 1, { ...input(null), title: "Novo título" })])]);
    expect(next["1"]!.cards[0]!.card).toMatchObject({ title: "Novo título", inputs: [{ value: "ACME", color: "#f00" }] });
  });

  it("follows the visible columns during a fetch without touching the lists it keeps", () => {
    const held = reconcileBoard({}, [column(1, [entry(1)]), column(2, [entry(2)])]);
    const next = shapeBoard(held, [column(2, [entry(9)]), column(3, [entry(3)])]);
    expect(Object.keys(next)).toEqual(["2", "3"]);
    expect(next["2"]).toBe(held["2"]);
    expect(next["3"]!.cards).toEqual([]);
    expect(shapeBoard(next, [column(2, []), column(3, [])])).toBe(next);
  });

  it.each([
    ["a page of the answer", column(1, [entry(1)], 20), { total: 20, last_page: 3, has_more: true }],
    ["cards_count when the page has no total", { id: 1, cards: [entry(1)], cards_count: 5 }, { total: 5, last_page: 1, has_more: false }],
    ["an empty column", { id: 1, cards: { data: [] } }, { total: 0, last_page: 1, has_more: false }],
  ])("page information: %s", (_name, answer, expected) => {
    expect(pageInfoOf(answer)).toMatchObject(expected);
  });
});

describe("live updates", () => {
  const ctx = { keyOfColumn: (id: unknown) => (id === 1 || id === 2 ? String(id) : undefined) };
  const state = (): BoardState => reconcileBoard({}, [column(1, [entry(1, 7), entry(2)]), column(2, [entry(3, 7)])]);

  it("a patch reaches every placement of the card", () => {
    const next = applyLiveEvent(state(), { type: "patch", patch: { card_id: 7, title: "Renomeado", priority: "" } }, ctx);
    expect(next["1"]!.cards[0]!.card).toMatchObject({ title: "Renomeado", priority: null });
    expect(next["2"]!.cards[0]!.card).toMatchObject({ title: "Renomeado" });
  });

  it("a deleted card leaves every column; the named column's total shrinks", () => {
    const next = applyLiveEvent(state(), { type: "deleted", cardId: 7, pipelineId: 1 }, ctx);
    expect([ids(next, "1"), ids(next, "2"), next["1"]!.page.total]).toEqual([[2], [], 1]);
  });

  describe("the queue", () => {
    beforeEach(() => vi.useFakeTimers());
    afterEach(() => vi.useRealTimers());

    it("applies single patches 100 ms after the first, in one pass", () => {
      const applied: LiveEvent[][] = [];
      const queue = new LiveUpdateQueue((events) => applied.push(events));
      queue.push({ type: "patch", patch: { card_id: 1 } });
      queue.push({ type: "patch", patch: { card_id: 2 } });
      vi.advanceTimersByTime(99);
      expect(applied).toEqual([]);
      vi.advanceTimersByTime(1);
      expect(applied.map((e) => e.length)).toEqual([2]);
    });

    it("keeps everything that arrives during a drag and applies it after the drop", () => {
      const applied: LiveEvent[][] = [];
      const queue = new LiveUpdateQueue((events) => applied.push(events));
      queue.pause();
      queue.push({ type: "patch", patch: { card_id: 1 } });
      queue.pushNow([{ type: "deleted", cardId: 2, pipelineId: 1 }]);
      vi.advanceTimersByTime(1000);
      expect(applied).toEqual([]);
      queue.resume();
      expect(applied.map((e) => e.map((x) => x.type))).toEqual([["patch", "deleted"]]);
    });
  });
});

describe("asking a column for its next page", () => {
  it.each([
    { hasNext: true, loaded: 8, held: 0, may: false, why: "the state has not taken the query's first page in yet" },
    { hasNext: true, loaded: 8, held: 8, may: true, why: "the state holds the loaded cards" },
    { hasNext: true, loaded: 0, held: 0, may: true, why: "nothing loaded: an empty first page with more behind it" },
    { hasNext: true, loaded: 16, held: 8, may: true, why: "a later page still being taken in: asked once per count anyway" },
    { hasNext: false, loaded: 8, held: 8, may: false, why: "no further page" },
  ])("$why", ({ hasNext, loaded, held, may }) => {
    expect(mayLoadNextPage(hasNext, loaded, held)).toBe(may);
  });
});
