import { useEffect, useState, type RefObject } from "react";
import { getScrollPosition, setScrollPosition } from "./nav-positions";

// Content that arrives late (lists loading, trees opening) moves the position;
// it is put back while that settles, until the person scrolls themselves.
const SETTLE_MS = 4000;
const SETTLE_FRAMES = 4;
const SAVE_DELAY_MS = 250;
const INTERACTIONS = ["wheel", "touchstart", "pointerdown", "keydown"] as const;

/**
 * Keeps a scroll container's position under `key` in the navigation position
 * store: restored on mount (and while the content settles), saved after the
 * person scrolls and when the container goes away. Without a key nothing is kept.
 */
export function useScrollRestore(key: string | null | undefined, ref: RefObject<HTMLElement | null>): void {
  useEffect(() => {
    const element = ref.current;
    if (!key || !element) return;
    const stored = getScrollPosition(key);
    let touched = false;
    let saveTimer: ReturnType<typeof setTimeout> | undefined;
    // Each write of the position lays the page out: a container with no position kept stays at its
    // top however its content grows, and is left alone.
    const settling = stored === null ? undefined : putBackWhileSettling(element, stored, () => touched);
    // the position as last scrolled, not as read at leave time: by then the container is out of
    // the page (it says 0) or already shows the next page's content
    let position = stored ?? 0;
    const save = () => setScrollPosition(key, position);

    const onTouch = () => {
      touched = true;
      settling?.();
    };
    const onScroll = () => {
      if (!touched) return;
      position = element.scrollTop;
      clearTimeout(saveTimer);
      saveTimer = setTimeout(save, SAVE_DELAY_MS);
    };
    const onLeave = () => {
      if (touched) save();
    };
    for (const name of INTERACTIONS) element.addEventListener(name, onTouch, { passive: true });
    element.addEventListener("scroll", onScroll, { passive: true });
    window.addEventListener("pagehide", onLeave);
    return () => {
      settling?.();
      clearTimeout(saveTimer);
      for (const name of INTERACTIONS) element.removeEventListener(name, onTouch);
      element.removeEventListener("scroll", onScroll);
      window.removeEventListener("pagehide", onLeave);
      onLeave();
    };
  }, [key, ref]);
}

/** Puts the container back at `top` now, for a few frames and at each change of its content while it settles; answers the stop. */
function putBackWhileSettling(element: HTMLElement, top: number, touched: () => boolean): () => void {
  const restore = () => {
    if (!touched()) element.scrollTop = top;
  };
  restore();
  let frames = 0;
  let frame = requestAnimationFrame(function again() {
    restore();
    frames += 1;
    if (frames < SETTLE_FRAMES) frame = requestAnimationFrame(again);
  });
  const changes = new MutationObserver(restore);
  changes.observe(element, { childList: true, subtree: true });
  const settled = setTimeout(() => changes.disconnect(), SETTLE_MS);
  return () => {
    cancelAnimationFrame(frame);
    clearTimeout(settled);
    changes.disconnect();
  };
}

/** Whether more of a scroll container lies above and below what shows, for its edge shadows. */
export function useScrollEdges(ref: RefObject<HTMLElement | null>): { above: boolean; below: boolean } {
  const [edges, setEdges] = useState({ above: false, below: false });
  useEffect(() => {
    const element = ref.current;
    if (!element) return;
    const measure = () => {
      const above = element.scrollTop > 0;
      const below = element.scrollTop + element.clientHeight < element.scrollHeight - 1;
      setEdges((previous) => (previous.above === above && previous.below === below ? previous : { above, below }));
    };
    // Reading the sizes lays the page out. Read where the frame lays it out anyway: the resize
    // observer's first call (after the layout) and, for a change of content, the next frame, once,
    // instead of in the middle of the render that mounts or fills the container.
    let frame = 0;
    const measureInFrame = () => {
      if (frame === 0)
        frame = requestAnimationFrame(() => {
          frame = 0;
          measure();
        });
    };
    element.addEventListener("scroll", measure, { passive: true });
    const resized = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(measure);
    if (resized) resized.observe(element);
    else measureInFrame();
    const changes = new MutationObserver(measureInFrame);
    changes.observe(element, { childList: true, subtree: true });
    return () => {
      cancelAnimationFrame(frame);
      element.removeEventListener("scroll", measure);
      resized?.disconnect();
      changes.disconnect();
    };
  }, [ref]);
  return edges;
}
