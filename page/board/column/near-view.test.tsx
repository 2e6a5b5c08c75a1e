import { act, render, screen } from "@testing-library/react";
import "@testing-library/jest-dom/vitest";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useNearView } from "./near-view";

// An observer that answers only when the test says so, as the browser does after the frame.
let answer: ((near: boolean) => void) | null = null;
class FakeObserver {
  constructor(private readonly callback: IntersectionObserverCallback) {}
  observe(element: Element) {
    answer = (near) => this.callback([{ isIntersecting: near, target: element } as IntersectionObserverEntry], this as unknown as IntersectionObserver);
  }
  disconnect() {
    answer = null;
  }
}

// the board's view spans 0–1000 px (the window 1024 px); each column is 300 px wide
const rect = (left: number, right: number) => ({ left, right, top: 0, bottom: 500, width: right - left, height: 500, x: left, y: 0, toJSON: () => ({}) }) as DOMRect;

/** `left` where the column stands in the view, `rowLeft` where it starts in the row unscrolled. */
function Column({ left, rowLeft }: { left: number; rowLeft: number }) {
  const [attach, near] = useNearView(false, rowLeft);
  return (
    <section data-left={left} ref={attach}>
      {near && <p>tiles</p>}
    </section>
  );
}

describe("a board column's tiles", () => {
  beforeEach(() => {
    vi.stubGlobal("IntersectionObserver", FakeObserver);
    vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(function (this: HTMLElement) {
      const left = Number(this.dataset.left ?? 0);
      return this.dataset.left === undefined ? rect(0, 1000) : rect(left, left + 300);
    });
  });
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
    answer = null;
  });

  it.each([
    { name: "a column in the view draws them in the first paint", rowLeft: 800, left: 800, drawnAtOnce: true, observer: true, drawnAfter: true },
    { name: "a column beside the view draws them once the observer finds it within the margin", rowLeft: 1200, left: 1200, drawnAtOnce: false, observer: true, drawnAfter: true },
    { name: "a column far from the view draws none", rowLeft: 3000, left: 3000, drawnAtOnce: false, observer: false, drawnAfter: false },
  ])("$name", ({ left, rowLeft, drawnAtOnce, observer, drawnAfter }) => {
    render(
      <div data-slot="kanban-board">
        <Column left={left} rowLeft={rowLeft} />
      </div>,
    );
    expect(screen.queryByText("tiles") !== null).toBe(drawnAtOnce);
    act(() => answer!(observer));
    expect(screen.queryByText("tiles") !== null).toBe(drawnAfter);
    // where the row has not scrolled, the first guess stands: no column's place is read as the board mounts
    expect(HTMLElement.prototype.getBoundingClientRect).not.toHaveBeenCalled();
  });

  it.each([
    { name: "a column mounting where the row's scroll brought the view draws them in the first paint", rowLeft: 3000, left: 800, drawnAtOnce: true, drawnAfter: true, observer: true },
    { name: "a column mounting where the row's scroll took the view away drops them at the observer's answer", rowLeft: 800, left: 3000, drawnAtOnce: true, drawnAfter: false, observer: false },
  ])("$name", ({ left, rowLeft, drawnAtOnce, observer, drawnAfter }) => {
    const { rerender } = render(
      <div data-slot="kanban-board">
        <Column left={0} rowLeft={0} />
      </div>,
    );
    act(() => void screen.getByText("tiles").closest('[data-slot="kanban-board"]')!.dispatchEvent(new Event("scroll")));
    rerender(
      <div data-slot="kanban-board">
        <Column left={0} rowLeft={0} />
        <Column left={left} rowLeft={rowLeft} />
      </div>,
    );
    expect(screen.queryAllByText("tiles")).toHaveLength(drawnAtOnce ? 2 : 1);
    act(() => answer!(observer));
    expect(screen.queryAllByText("tiles")).toHaveLength(drawnAfter ? 2 : 1);
  });
});
