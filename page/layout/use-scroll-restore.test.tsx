import { afterEach, describe, expect, it, vi } from "vitest";
import { useRef } from "react";
import { act, cleanup, fireEvent, render } from "@testing-library/react";
import { getScrollPosition, setScrollPosition } from "./nav-positions";
import { useScrollEdges, useScrollRestore } from "./use-scroll-restore";

function List({ storageKey }: { storageKey: string | null }) {
  const ref = useRef<HTMLDivElement>(null);
  useScrollRestore(storageKey, ref);
  return <div ref={ref} data-testid="list" />;
}

function Edges() {
  const ref = useRef<HTMLDivElement>(null);
  const { above, below } = useScrollEdges(ref);
  return <div ref={ref} data-testid="edges" data-above={above} data-below={below} />;
}

afterEach(() => {
  cleanup();
  localStorage.clear();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("scroll memory", () => {
  it("puts a container back where it was and keeps it there while the content settles", async () => {
    setScrollPosition("sidebar:home:c1", 320);
    const { getByTestId } = render(<List storageKey="sidebar:home:c1" />);
    const list = getByTestId("list");
    expect(list.scrollTop).toBe(320);
    list.scrollTop = 0; // content arriving late moves it
    await act(async () => {
      list.appendChild(document.createElement("p"));
    });
    expect(list.scrollTop).toBe(320);
  });

  it("leaves a container with no kept position alone as its content grows", async () => {
    // each write of the position lays the page out
    const writes = vi.spyOn(Element.prototype, "scrollTop", "set");
    render(<List storageKey="sidebar:home:c2" />);
    await act(async () => {
      document.querySelector('[data-testid="list"]')!.appendChild(document.createElement("p"));
      await new Promise((resolve) => requestAnimationFrame(resolve));
    });
    expect(writes).not.toHaveBeenCalled();
  });

  it("saves only what the person scrolled to, after a pause and on leaving", () => {
    vi.useFakeTimers();
    const { getByTestId, unmount } = render(<List storageKey="sidebar:chat:c1" />);
    const list = getByTestId("list");
    list.scrollTop = 50;
    fireEvent.scroll(list);
    vi.advanceTimersByTime(300);
    expect(getScrollPosition("sidebar:chat:c1")).toBeNull();

    fireEvent.wheel(list);
    list.scrollTop = 120;
    fireEvent.scroll(list);
    vi.advanceTimersByTime(100);
    expect(getScrollPosition("sidebar:chat:c1")).toBeNull();
    vi.advanceTimersByTime(200);
    expect(getScrollPosition("sidebar:chat:c1")).toBe(120);

    list.scrollTop = 200;
    fireEvent.scroll(list);
    // left before the pause: the last position is kept, whatever the container says once gone
    list.scrollTop = 0;
    unmount();
    expect(getScrollPosition("sidebar:chat:c1")).toBe(200);
  });

  it("keeps nothing without a key", () => {
    const { getByTestId, unmount } = render(<List storageKey={null} />);
    fireEvent.wheel(getByTestId("list"));
    unmount();
    expect(localStorage.length).toBe(0);
  });
});

describe("scroll edges", () => {
  it("reads the container's sizes once in the next frame after its content changes, not at each change", async () => {
    const frames: FrameRequestCallback[] = [];
    vi.stubGlobal("requestAnimationFrame", (run: FrameRequestCallback) => frames.push(run));
    vi.stubGlobal("cancelAnimationFrame", () => undefined);
    // as in a browser, a resize observer first calls back after the next frame's layout
    vi.stubGlobal(
      "ResizeObserver",
      class {
        constructor(private readonly seen: () => void) {}
        observe() {
          frames.push(() => this.seen());
        }
        disconnect() {}
      },
    );
    const { getByTestId } = render(<Edges />);
    const box = getByTestId("edges");
    const reads = vi.fn(() => 500);
    Object.defineProperty(box, "scrollHeight", { get: reads, configurable: true });
    Object.defineProperty(box, "clientHeight", { value: 200, configurable: true });
    act(() => frames.splice(0).forEach((run) => run(0)));
    expect(box.dataset.below).toBe("true");
    reads.mockClear();
    await act(async () => {
      box.appendChild(document.createElement("p"));
      box.appendChild(document.createElement("p"));
    });
    expect(reads).not.toHaveBeenCalled();
    box.scrollTop = 300;
    act(() => frames.splice(0).forEach((run) => run(0)));
    expect(reads).toHaveBeenCalledTimes(1);
    expect([box.dataset.above, box.dataset.below]).toEqual(["true", "false"]);
  });
});
