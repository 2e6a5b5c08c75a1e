import { afterEach, describe, expect, it, vi } from "vitest";
import { dispatchWindowEvent } from "../../core/events";
import { watchRowsOffset } from "./rows-offset";

// a resize observer that tells its callback when the test says the frame's layout is done
class FakeObserver {
  static all: FakeObserver[] = [];
  observed = new Set<Element>();
  fresh = new Set<Element>();
  constructor(private readonly callback: () => void) {
    FakeObserver.all.push(this);
  }
  observe(el: Element) {
    if (!this.observed.has(el)) this.fresh.add(el);
    this.observed.add(el);
  }
  unobserve(el: Element) {
    this.observed.delete(el);
  }
  disconnect() {
    this.observed.clear();
  }
  /** The frame's layout: observations made since the last one are told. */
  static layout() {
    for (const o of FakeObserver.all) {
      if (o.fresh.size === 0) continue;
      o.fresh.clear();
      o.callback();
    }
  }
}

function boxAt(top: number) {
  const el = document.createElement("div");
  const rect = { top };
  el.getBoundingClientRect = () => ({ top: rect.top }) as DOMRect;
  return { el, move: (to: number) => (rect.top = to) };
}

afterEach(() => {
  vi.unstubAllGlobals();
  FakeObserver.all = [];
});

describe("the rows' offsets in a shared area", () => {
  it("reads every grid at once after the layout that follows a layout change, and stops with the last grid", () => {
    vi.stubGlobal("ResizeObserver", FakeObserver);
    const outer = boxAt(100);
    const a = boxAt(140);
    const b = boxAt(600);
    outer.el.append(document.createElement("section"), document.createElement("section"));
    const seen: string[] = [];
    const stopA = watchRowsOffset(outer.el, () => a.el, (px) => seen.push(`a ${px}`));
    const stopB = watchRowsOffset(outer.el, () => b.el, (px) => seen.push(`b ${px}`));
    // each grid is read once as it starts, the area's observer made once
    expect(seen).toEqual(["a 40", "b 500"]);
    expect(FakeObserver.all).toHaveLength(1);
    FakeObserver.layout();
    seen.length = 0;

    // a section above grew: nothing is read until the frame's layout, then both grids are
    b.move(700);
    dispatchWindowEvent("layout-changed");
    expect(seen).toEqual([]);
    FakeObserver.layout();
    expect(seen).toEqual(["a 40", "b 600"]);

    stopA();
    seen.length = 0;
    dispatchWindowEvent("layout-changed");
    FakeObserver.layout();
    expect(seen).toEqual(["b 600"]);
    stopB();
    expect(FakeObserver.all[0]!.observed.size).toBe(0);
    dispatchWindowEvent("layout-changed");
    FakeObserver.layout();
    expect(seen).toEqual(["b 600"]);
  });

  it("reads at once where there is no resize observer", () => {
    vi.stubGlobal("ResizeObserver", undefined);
    const outer = boxAt(0);
    const grid = boxAt(50);
    const seen: number[] = [];
    const stop = watchRowsOffset(outer.el, () => grid.el, (px) => seen.push(px));
    grid.move(80);
    dispatchWindowEvent("layout-changed");
    expect(seen).toEqual([50, 80]);
    stop();
  });
});
