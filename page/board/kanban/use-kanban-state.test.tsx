import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, renderHook } from "@testing-library/react";
import { createElement, StrictMode, type ReactNode } from "react";
import { describe, expect, it, vi } from "vitest";
import type { BoardEntry, Obj } from "./board-entry";
import { useKanbanState, type KanbanStateOptions } from "./use-kanban-state";

const entry = (id: number, column: number): BoardEntry => ({ card_pivot_id: id, card_id: id, pipeline_id: column, sort_card: id, card: { id, title: `Card ${id}` } });
const ids = (state: Record<string, { cards: BoardEntry[] }>) => Object.fromEntries(Object.entries(state).map(([key, column]) => [key, column.cards.map((e) => e.card_pivot_id)]));

/** Two columns; the board answer holds each one's first page, the column caches what each column has loaded. */
function render(options: { boardFetching: boolean; cached: Record<number, BoardEntry[]>; writeColumn?: KanbanStateOptions["writeColumn"] }) {
  const columns: Obj[] = [
    { id: 5, sort: 0, cards: { data: [entry(1, 5), entry(2, 5)], total: 4, current_page: 1, last_page: 2, has_more: true } },
    { id: 6, sort: 1, cards: { data: [entry(3, 6)], total: 1, current_page: 1, last_page: 1, has_more: false } },
  ];
  const client = new QueryClient();
  const wrapper = ({ children }: { children: ReactNode }) => createElement(StrictMode, null, createElement(QueryClientProvider, { client }, children));
  const states: Record<string, { cards: BoardEntry[] }>[] = [];
  const props: KanbanStateOptions = {
    environmentId: 3,
    columns,
    boardFetching: options.boardFetching,
    writeColumn: options.writeColumn ?? (() => undefined),
    viewKey: "{}",
    cachedCards: (id) => options.cached[id as number],
  };
  const hook = renderHook(() => {
    const kanban = useKanbanState(props);
    states.push(kanban.state);
    return kanban;
  }, { wrapper });
  return { hook, first: states[0]! };
}

describe("the board state's first render", () => {
  it.each([
    ["while the board answer is fetched", true],
    ["with the board answer settled", false],
  ])("holds each column's cached cards at once and keeps them after its effects, %s", (_name, boardFetching) => {
    // column 5 has loaded its second page and a card moved in since the board answer; column 6 has no cache yet
    const { hook, first } = render({ boardFetching, cached: { 5: [entry(9, 5), entry(1, 5), entry(2, 5), entry(7, 5), entry(8, 5)] } });
    const column6 = boardFetching ? [] : [3];
    expect(ids(first)).toEqual({ "5": [9, 1, 2, 7, 8], "6": column6 });
    expect(ids(hook.result.current.state)).toEqual({ "5": [9, 1, 2, 7, 8], "6": column6 });
  });

  it("holds a column cache's own list where it shows what the answer does, so the column's feed from it compares nothing", () => {
    const cached = [entry(3, 6)];
    const { hook, first } = render({ boardFetching: false, cached: { 6: cached } });
    expect(first["6"]!.cards).toBe(cached);
    expect(hook.result.current.state["6"]!.cards).toBe(cached);
  });
});

describe("a change of the board", () => {
  it.each([
    ["at once", "now" as const, true],
    ["after the frame that shows it", "after-paint" as const, false],
  ])("is shown at once and written into the changed columns' caches %s", (_name, caches, atOnce) => {
    vi.useFakeTimers({ toFake: ["requestAnimationFrame", "setTimeout"] });
    try {
      const written: [unknown, number[]][] = [];
      const writeColumn = (id: unknown, cards: BoardEntry[]) => void written.push([id, cards.map((e) => e.card_pivot_id as number)]);
      const { hook } = render({ boardFetching: false, cached: {}, writeColumn });
      const state = hook.result.current.state;
      // card 1 moves from column 5 to the end of column 6
      const next = { "5": { ...state["5"]!, cards: [entry(2, 5)] }, "6": { ...state["6"]!, cards: [entry(3, 6), entry(1, 6)] } };
      const both = [[5, [2]], [6, [3, 1]]];
      act(() => hook.result.current.commit(next, caches));
      expect(ids(hook.result.current.state)).toEqual({ "5": [2], "6": [3, 1] });
      expect(written).toEqual(atOnce ? both : []);
      act(() => void vi.advanceTimersByTime(50));
      expect(written).toEqual(both);
    } finally {
      vi.useRealTimers();
    }
  });
});
