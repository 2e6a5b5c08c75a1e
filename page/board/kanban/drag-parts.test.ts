import type { ClientRect, DroppableContainer } from "@dnd-kit/core";
import { act, renderHook } from "@testing-library/react";
import { createElement, type MouseEvent as ReactMouseEvent, type ReactNode } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { createBoardCollision, pressMaySelect, pressWithoutSelection, releaseFocusFromPressed, useColumnDropArea, useTileDrag } from "./drag-parts";
import { createDragViewStore, DragViewStoreContext, IDLE_DRAG_VIEW, type BoardDragView } from "./drag-view-store";
import { BoardTargetsContext, createBoardTargets, type GapData } from "./board-targets";
import { emptyDropId } from "./move-rules";

type Box = { top: number; left: number; width: number; height: number };

/**
 * A rect as the drag library hands it: the measured box beside getters that
 * add how far its scroll containers moved since, read again on every access.
 */
function libraryRect(box: Box, shift: { x: number; y: number }, reads: { count: number }): ClientRect {
  const rect = { ...box, bottom: box.top + box.height, right: box.left + box.width };
  const shown = { rect, width: box.width, height: box.height } as unknown as ClientRect;
  for (const [key, axis] of [["top", "y"], ["bottom", "y"], ["left", "x"], ["right", "x"]] as const) {
    Object.defineProperty(shown, key, {
      get: () => {
        reads.count++;
        return rect[key] + shift[axis];
      },
    });
  }
  return shown;
}

const container = (id: string, data: Record<string, unknown>) =>
  ({ id, key: id, data: { current: data }, disabled: false, node: { current: null }, rect: { current: null } }) as unknown as DroppableContainer;

/** An element of the page that answers the box it was drawn in. */
const drawnAt = (box: Box) => ({ getBoundingClientRect: () => ({ ...box, bottom: box.top + box.height, right: box.left + box.width }) }) as unknown as Element;

/** A scrolling element of the page, counting the reads of its offsets. */
function scroller(reads: { count: number }) {
  const offsets = { top: 0, left: 0 };
  const element = {
    get scrollTop() {
      reads.count++;
      return offsets.top;
    },
    get scrollLeft() {
      reads.count++;
      return offsets.left;
    },
  } as unknown as Element;
  return { element, offsets };
}

/**
 * Two columns side by side, the board row scrolled 20 px sideways and the
 * second column's body scrolled 50 px down, both since they were measured; in
 * each, two tiles and the gaps before, between and after them (the board's
 * targets), and the column itself (the library's).
 */
function board() {
  const reads = { count: 0 };
  const scrollReads = { count: 0 };
  const containers: DroppableContainer[] = [];
  const rects = new Map<DroppableContainer["id"], ClientRect>();
  const row = scroller(scrollReads);
  const bodies = { a: scroller(scrollReads), b: scroller(scrollReads) };
  const scrollersOf = new Map<Element, Element[]>();
  const targets = createBoardTargets((element) => scrollersOf.get(element) ?? []);
  // drawn where `box` is with nothing scrolled: the page answers it moved by its scrollers' offsets
  const drawn = (columnKey: "a" | "b", box: Box) => {
    const body = bodies[columnKey].offsets;
    const element = { getBoundingClientRect: () => drawnAt({ ...box, top: box.top - body.top, left: box.left - row.offsets.left }).getBoundingClientRect() } as Element;
    scrollersOf.set(element, [bodies[columnKey].element, row.element]);
    return element;
  };
  for (const [n, columnKey] of (["a", "b"] as const).entries()) {
    const left = 20 + n * 320;
    const id = `column-${columnKey}`;
    containers.push(container(id, { type: "column", columnKey }));
    rects.set(id, libraryRect({ top: 0, left, width: 300, height: 800 }, { x: -20, y: 0 }, reads));
    for (const i of [0, 1]) targets.add(`card-${columnKey}${i}`, drawn(columnKey, { top: 100 + i * 120, left: left + 8, width: 284, height: 110 }), { type: "card", columnKey });
    for (const i of [0, 1, 2]) {
      const data: GapData = { type: "card-drop", columnKey, placement: "gap", insertIndex: i };
      targets.add(`gap-${columnKey}${i}`, drawn(columnKey, { top: 91 + i * 120, left: left + 8, width: 284, height: 12 }), data);
    }
  }
  // measured with the library's targets, then scrolled
  targets.measured(rects);
  row.offsets.left = 20;
  bodies.b.offsets.top = 50;
  scrollReads.count = 0;
  return { reads, scrollReads, containers, rects, targets, drawn };
}

const overlayAt = (pointer: { x: number; y: number }) => ({ top: pointer.y - 20, left: pointer.x - 142, width: 284, height: 40, bottom: pointer.y + 20, right: pointer.x + 142 });

const cardDrag = (pointer: { x: number; y: number }, containers: DroppableContainer[], rects: Map<DroppableContainer["id"], ClientRect>) =>
  ({
    active: { id: "card-x", data: { current: { type: "card" } }, rect: { current: { initial: null, translated: null } } },
    collisionRect: overlayAt(pointer),
    droppableRects: rects,
    droppableContainers: containers,
    pointerCoordinates: pointer,
  }) as unknown as Parameters<ReturnType<typeof createBoardCollision>["detect"]>[0];

const targetData = (answer: { data?: Record<string, unknown> }[]) => (answer[0]?.data?.droppableContainer as DroppableContainer | undefined)?.data.current;

describe("the board's collision rule", () => {
  it.each([
    // as shown: the second column starts at 320 and its tiles 50 px higher than measured
    ["the middle of the second column's first tile", { x: 450, y: 100 }, "card-b0"],
    ["the space between the second column's tiles", { x: 450, y: 165 }, "gap-b1"],
    ["the first column's second tile", { x: 130, y: 260 }, "card-a1"],
  ])("under %s picks %s, reading each group's scroll once", (_where, pointer, expected) => {
    const { reads, scrollReads, containers, rects, targets } = board();
    const collision = createBoardCollision(targets);
    collision.start(false);
    const answer = collision.detect(cardDrag(pointer, containers, rects));
    expect(answer.map((c) => c.id)).toEqual([expected]);
    // the columns' library rects: two reads; then the one or two columns under the dragged card: two scrollers each
    expect(reads.count).toBeLessThanOrEqual(2);
    expect(scrollReads.count).toBeLessThanOrEqual(8);
  });

  it("answers a gap with its drop, and weighs gaps drawn or taken away since the last move", () => {
    const { containers, rects, targets, drawn } = board();
    const collision = createBoardCollision(targets);
    collision.start(false);
    const between = { x: 450, y: 165 };
    expect(targetData(collision.detect(cardDrag(between, containers, rects)))).toEqual({ type: "card-drop", columnKey: "b", placement: "gap", insertIndex: 1 });
    // the line drawn above it moved the gap down by 8 px: measured again once it is drawn anew
    const told = vi.fn();
    targets.onChange(told);
    const remove = targets.add("gap-b1-moved", drawn("b", { top: 219, left: 348, width: 284, height: 12 }), { type: "card-drop", columnKey: "b", placement: "gap", insertIndex: 1 });
    expect(told).toHaveBeenCalledTimes(1);
    expect(collision.detect(cardDrag({ x: 450, y: 175 }, containers, rects)).map((c) => c.id)).toEqual(["gap-b1-moved"]);
    remove();
    expect(collision.detect(cardDrag({ x: 450, y: 175 }, containers, rects)).map((c) => c.id)).toEqual(["card-b1"]);
  });
});

describe("a column's drop area", () => {
  it("is a board target from its element's ref until the ref lets it go, told once however often the ref is handed it again", () => {
    const targets = createBoardTargets(() => []);
    const told = vi.fn();
    targets.onChange(told);
    const wrapper = ({ children }: { children: ReactNode }) => createElement(BoardTargetsContext.Provider, { value: targets }, children);
    const { result } = renderHook(() => useColumnDropArea("b", "empty"), { wrapper });
    const element = drawnAt({ top: 100, left: 340, width: 284, height: 96 }) as HTMLElement;
    const measuredIds = () => targets.measured(new Map()).map((t) => t.container.id);
    act(() => result.current(element));
    expect(measuredIds()).toEqual([emptyDropId("b")]);
    told.mockClear();
    // the same element again, as a column's redraw hands it
    act(() => result.current(element));
    expect(told).not.toHaveBeenCalled();
    act(() => result.current(null));
    expect(told).toHaveBeenCalledTimes(1);
    expect(measuredIds()).toEqual([]);
  });
});

describe("a tile's look in a drag", () => {
  const entry = { card_pivot_id: 3, card_id: 3, pipeline_id: 5, card: { id: 3, title: "Card 3" } };
  it.each<[string, Partial<BoardDragView>, string | undefined]>([
    ["dragged", { draggedTile: "card-3" }, "0.4"],
    ["its copy flying onto it after the drop", { landingTile: "card-3" }, "0"],
    ["another tile's copy landing", { landingTile: "card-4" }, undefined],
    ["no drag", {}, undefined],
  ])("%s: opacity %s", (_, view, opacity) => {
    const store = createDragViewStore({ ...IDLE_DRAG_VIEW, ...view });
    const wrapper = ({ children }: { children: ReactNode }) => createElement(DragViewStoreContext.Provider, { value: store }, children);
    const { result } = renderHook(() => useTileDrag(entry, "a"), { wrapper });
    expect(result.current.style?.opacity?.toString()).toBe(opacity);
  });
});

describe("a press on a tile", () => {
  afterEach(() => {
    vi.useRealTimers();
    document.body.innerHTML = "";
  });

  /** A tile with its text and an options button, and a paragraph outside it whose text is selected. */
  function setUp() {
    document.body.innerHTML = '<p id="outside">Selected words</p><div id="tile" role="button"><span id="title">Card title</span><button id="options">Opções</button></div>';
    const range = document.createRange();
    range.selectNodeContents(document.getElementById("outside")!);
    document.getSelection()!.removeAllRanges();
    document.getSelection()!.addRange(range);
    return document.getElementById("tile")!;
  }

  const press = (tile: HTMLElement, on: string, init: Partial<{ button: number; detail: number; shiftKey: boolean; ctrlKey: boolean; metaKey: boolean; altKey: boolean }> = {}) =>
    pressWithoutSelection({ currentTarget: tile, target: document.getElementById(on)!, button: 0, detail: 1, shiftKey: false, ctrlKey: false, metaKey: false, altKey: false, ...init } as unknown as ReactMouseEvent<HTMLElement>);

  it("on its text starts no selection until the press is handled, and clears the one elsewhere as a click does", () => {
    vi.useFakeTimers({ toFake: ["setTimeout"] });
    const tile = setUp();
    press(tile, "title");
    expect(tile.style.userSelect).toBe("none");
    expect(document.getSelection()!.toString()).toBe("");
    vi.advanceTimersByTime(0);
    expect(tile.style.userSelect).toBe("");
    // a drag from this press needs no hold on the page; from a press elsewhere, or the browser's own press next, it does
    const pressedOn = (id: string) => ({ target: document.getElementById(id) }) as unknown as Event;
    expect(pressMaySelect(pressedOn("title"))).toBe(false);
    expect(pressMaySelect(pressedOn("outside"))).toBe(true);
    press(tile, "title", { shiftKey: true });
    expect(pressMaySelect(pressedOn("title"))).toBe(true);
  });

  it.each([
    ["the second press of a double click", "title", { detail: 2 }],
    ["a press with Shift, which extends the selection", "title", { shiftKey: true }],
    ["a press with Ctrl", "title", { ctrlKey: true }],
    ["a right-button press", "title", { button: 2 }],
    ["a press on the tile's own button", "options", {}],
  ])("is left to the browser for %s", (_name, on, init) => {
    const tile = setUp();
    press(tile, on, init);
    expect(tile.style.userSelect).toBe("");
    expect(document.getSelection()!.toString()).toBe("Selected words");
    expect(pressMaySelect({ target: document.getElementById(on) } as unknown as Event)).toBe(true);
  });
});

describe("focus before a drop takes the pressed tile out of its column", () => {
  /** Two tiles, each with an options button, and a search field outside them. */
  function setUp() {
    document.body.innerHTML =
      '<input id="search" /><div data-slot="card-tile" id="pressed" tabindex="0"><span id="title">Card</span><button id="options">Opções</button></div><div data-slot="card-tile" id="other" tabindex="0"></div>';
    return (id: string) => document.getElementById(id)!;
  }

  it.each([
    ["the pressed tile itself", "pressed", "title"],
    ["a control inside the pressed tile", "options", "title"],
    ["the pressed tile, pressed on itself", "pressed", "pressed"],
  ])("leaves %s for the page", (_name, focused, pressedOn) => {
    const byId = setUp();
    byId(focused).focus();
    releaseFocusFromPressed(byId(pressedOn));
    expect(document.activeElement).toBe(document.body);
  });

  it.each([
    ["another tile", "other"],
    ["a field outside the tiles", "search"],
  ])("keeps it on %s", (_name, focused) => {
    const byId = setUp();
    byId(focused).focus();
    releaseFocusFromPressed(byId("title"));
    expect(document.activeElement).toBe(byId(focused));
  });

  it("keeps it when the press was on nothing the page knows", () => {
    const byId = setUp();
    byId("pressed").focus();
    releaseFocusFromPressed(null);
    releaseFocusFromPressed(window);
    expect(document.activeElement).toBe(byId("pressed"));
  });
});
