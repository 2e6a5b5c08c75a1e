// A tile draws its controls plainly (the same buttons, names and looks, with
// no menus, tooltips or pickers behind them) until it is armed: the first time
// the pointer moves over it, focus reaches it, or its context menu opens. A board
// of tiles then mounts, and every pointer move of a drag walks, a small tree.
// Arming swaps the plain buttons for the full ones; a button that had focus
// hands it to its full counterpart.
import { useCallback, useLayoutEffect, useRef, useState, useSyncExternalStore, type FocusEvent, type PointerEvent } from "react";
import { flushSync } from "react-dom";

export interface TileArming {
  armed: boolean;
  /** The tile has been pointed at (by a drag crossing it too) or armed: its hover-only icons are drawn. */
  seen: boolean;
  arm: () => void;
  onPointerMove: ((event: PointerEvent<HTMLElement>) => void) | undefined;
  onPointerOver: ((event: PointerEvent<HTMLElement>) => void) | undefined;
  onFocus: ((event: FocusEvent<HTMLElement>) => void) | undefined;
}

const FOCUSABLE = 'button:not(:disabled), a[href], input:not(:disabled), [tabindex]:not([tabindex="-1"])';

const focusablesIn = (root: HTMLElement) => [...root.querySelectorAll<HTMLElement>(FOCUSABLE)];

// A tap reaches a button with no move over it first, and a menu opens on the press itself: where
// touch is used, plain drawing would cost the first tap on each control, so tiles draw in full
// there. A touch screen beside a mouse is known at its first touch.
let touchUsed = false;
const touchListeners = new Set<() => void>();

function watchTouch(onChange: () => void): () => void {
  touchListeners.add(onChange);
  if (touchListeners.size === 1) window.addEventListener("pointerdown", noteTouch, { capture: true, passive: true });
  return () => {
    touchListeners.delete(onChange);
    if (touchListeners.size === 0) window.removeEventListener("pointerdown", noteTouch, { capture: true });
  };
}

function noteTouch(event: globalThis.PointerEvent) {
  if (event.pointerType !== "touch" || touchUsed) return;
  touchUsed = true;
  for (const listener of touchListeners) listener();
}

// every tile asks at each draw: the query is made once (again only if matchMedia itself is replaced) and
// its live answer read, not a new query list made per tile
let hoverQuery: { from: typeof window.matchMedia; list: MediaQueryList } | undefined;

function touchFirst(): boolean {
  if (touchUsed) return true;
  if (typeof window.matchMedia !== "function") return false;
  if (hoverQuery?.from !== window.matchMedia) hoverQuery = { from: window.matchMedia, list: window.matchMedia("(hover: none)") };
  return hoverQuery.list.matches;
}

const dragging = (event: PointerEvent<HTMLElement>) => event.pointerType === "mouse" && event.buttons !== 0;

export function useTileArming(disabled: boolean): TileArming {
  const touch = useSyncExternalStore(watchTouch, touchFirst);
  const [pointed, setArmed] = useState(false);
  const [crossed, setCrossed] = useState(false);
  const armed = pointed || touch;
  const arm = useCallback(() => setArmed(true), []);
  // the place, among the tile's focusable elements, of the one focused as the tile armed
  const refocus = useRef<{ root: HTMLElement; index: number } | null>(null);
  useLayoutEffect(() => {
    const wanted = refocus.current;
    refocus.current = null;
    if (!armed || !wanted) return;
    const target = focusablesIn(wanted.root)[wanted.index];
    if (target && target !== document.activeElement) target.focus();
  }, [armed]);
  const onFocus = useCallback((event: FocusEvent<HTMLElement>) => {
    const root = event.currentTarget;
    const target = event.target as HTMLElement;
    if (target !== root) refocus.current = { root, index: focusablesIn(root).indexOf(target) };
    setArmed(true);
  }, []);
  // a mouse crossing tiles with a button held is dragging a card: the tiles it passes stay plain, and
  // the one it is dropped on arms at the first move after the release
  // drawn at once, within the move: a press that follows at once lands on the full buttons, not on plain
  // ones taken away under it (a click whose press and release hit two elements reaches neither)
  const onPointerMove = useCallback((event: PointerEvent<HTMLElement>) => {
    if (!dragging(event)) flushSync(() => setArmed(true));
  }, []);
  // the hover look (placeholders, the options button) shows in the frame the pointer enters, a drag's pointer included
  const onPointerOver = useCallback((event: PointerEvent<HTMLElement>) => {
    flushSync(() => (dragging(event) ? setCrossed(true) : setArmed(true)));
  }, []);
  const idle = disabled || armed;
  return {
    armed: armed && !disabled,
    seen: disabled || armed || crossed,
    arm,
    onPointerMove: idle ? undefined : onPointerMove,
    onPointerOver: idle || crossed ? undefined : onPointerOver,
    onFocus: idle ? undefined : onFocus,
  };
}
