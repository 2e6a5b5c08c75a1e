import type { DragEndEvent, DragOverEvent, DragStartEvent } from "@dnd-kit/core";
import { act, renderHook } from "@testing-library/react";
import type { MouseEvent as ReactMouseEvent } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { BoardEntry, BoardState } from "./board-entry";
import { pressWithoutSelection } from "./drag-parts";
import { useBoardDrag, type BoardDragOptions } from "./use-board-drag";

const entry = (id: number, column: number): BoardEntry => ({ card_pivot_id: id, card_id: id, pipeline_id: column, card: { id, title: `Card ${id}` } });
const page = (total: number) => ({ current_page: 1, last_page: 1, total, has_more: false, next_cursor: null });

/** Two columns in custom order: "A fazer" with cards 1 and 2, "Fazendo" with card 3. */
function render(sorted = false) {
  const state: BoardState = { a: { cards: [entry(1, 5), entry(2, 5)], page: page(2) }, b: { cards: [entry(3, 6)], page: page(1) } };
  const names: Record<string, string> = { a: "A fazer", b: "Fazendo" };
  const options: BoardDragOptions = {
    state,
    commit: vi.fn(),
    columnIdOf: (key) => ({ a: 5, b: 6 })[key],
    sorted,
    order: "asc",
    move: () => new Promise(() => undefined),
    pendingMoveCards: new Set(),
    canReorderColumns: true,
    columnName: (key) => names[key]!,
    allColumns: [{ key: "a", hidden: false }, { key: "b", hidden: false }],
    visibleOrder: ["a", "b"],
    setVisibleOrder: vi.fn(),
    reorder: vi.fn(),
    pauseLive: vi.fn(),
    resumeLive: vi.fn(),
  };
  return renderHook(() => useBoardDrag(options)).result;
}

const active = { id: "card-2", data: { current: { type: "card" } }, rect: { current: { initial: null, translated: null } } };
// a gap of the board: none of the library's targets, so the library hands no `over`
const overGap = (columnKey: string, index: number) => ({
  active,
  over: null,
  collisions: [{ id: `gap-${columnKey}-${index}`, data: { droppableContainer: { data: { current: { type: "card-drop", columnKey, placement: "gap", insertIndex: index } } } } }],
});

describe("the board drag's screen-reader lines", () => {
  it.each([
    ["in custom order", false, 'Card "Card 2" sobre a coluna Fazendo, posição 1 de 2.', 'Card "Card 2" solto na coluna Fazendo, posição 1 de 2.'],
    ["sorted", true, 'Card "Card 2" sobre a coluna Fazendo.', 'Card "Card 2" solto na coluna Fazendo.'],
  ])("name the card, the column and the place of a gap, %s", (_case, sorted, over, dropped) => {
    const drag = render(sorted);
    const { announcements } = drag.current.accessibility;
    act(() => drag.current.onDragStart({ active } as unknown as DragStartEvent));
    expect(announcements.onDragStart({ active } as never)).toBe('Card "Card 2" pego na coluna A fazer, posição 2 de 2.');
    act(() => drag.current.onDragOver(overGap("b", 0) as unknown as DragOverEvent));
    expect(announcements.onDragOver(overGap("b", 0) as never)).toBe(over);
    act(() => drag.current.onDragEnd(overGap("b", 0) as unknown as DragEndEvent));
    expect(announcements.onDragEnd(overGap("b", 0) as never)).toBe(dropped);
  });

  it("tell a drop the board cannot take as no change", () => {
    const drag = render();
    act(() => drag.current.onDragStart({ active } as unknown as DragStartEvent));
    const nowhere = { active, over: null, collisions: [] };
    act(() => drag.current.onDragEnd(nowhere as unknown as DragEndEvent));
    expect(drag.current.accessibility.announcements.onDragEnd(nowhere as never)).toBe('Card "Card 2" solto sem mudança; continua na coluna A fazer, posição 2 de 2.');
  });
});

// an empty column's body or a collapsed column: as the gaps, none of the library's targets
const overArea = (columnKey: string, placement: "empty" | "collapsed") => ({
  active,
  over: null,
  collisions: [{ id: `${placement}-${columnKey}`, data: { droppableContainer: { data: { current: { type: "card-drop", columnKey, placement } } } } }],
});

describe("the drop area under the dragged card", () => {
  it("is the view's while the card is over it, and is let go when the card leaves it and at the drop", () => {
    const drag = render();
    const area = () => drag.current.view.getState().dropArea;
    const over = (event: object) => act(() => drag.current.onDragOver(event as unknown as DragOverEvent));
    act(() => drag.current.onDragStart({ active } as unknown as DragStartEvent));
    over(overArea("b", "collapsed"));
    expect(area()).toBe("b");
    over(overGap("a", 0));
    expect(area()).toBeNull();
    over(overArea("b", "empty"));
    expect(area()).toBe("b");
    act(() => drag.current.onDragEnd(overArea("b", "empty") as unknown as DragEndEvent));
    expect(area()).toBeNull();
  });
});

describe("text selection while a card is dragged", () => {
  afterEach(() => {
    vi.useRealTimers();
    document.body.innerHTML = "";
  });

  it.each([
    ["a plain press on the tile, which started none", {}, ""],
    ["a press with Shift, left to the browser", { shiftKey: true }, "none"],
  ])("after %s, the page holds selection off (%j) until the drop is shown", (_case, init, held) => {
    vi.useFakeTimers({ toFake: ["setTimeout", "requestAnimationFrame"] });
    document.body.innerHTML = '<div id="tile"><span id="title">Card 2</span></div>';
    const tile = document.getElementById("tile")!;
    const title = document.getElementById("title")!;
    pressWithoutSelection({ currentTarget: tile, target: title, button: 0, detail: 1, shiftKey: false, ctrlKey: false, metaKey: false, altKey: false, ...init } as unknown as ReactMouseEvent<HTMLElement>);
    vi.advanceTimersByTime(0);
    const drag = render();
    act(() => drag.current.onDragStart({ active, activatorEvent: { target: title } } as unknown as DragStartEvent));
    expect(document.documentElement.style.userSelect).toBe(held);
    act(() => drag.current.onDragCancel());
    act(() => void vi.advanceTimersByTime(100));
    expect(document.documentElement.style.userSelect).toBe("");
  });
});
