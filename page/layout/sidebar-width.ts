import { getLocalItem, setLocalItem } from "../core/api";

export const SIDEBAR_WIDTH_KEY = "vorn:sidebar-width";
export const SIDEBAR_MIN_WIDTH = 170;
export const SIDEBAR_MAX_WIDTH = 322;
export const SIDEBAR_DEFAULT_WIDTH = 272;
/** Movement below this is a click on the edge, not a drag. */
export const DRAG_THRESHOLD_PX = 4;

/** The stored expanded width, when it is a number within the bounds; else the default. */
export function readSidebarWidth(): number {
  const text = getLocalItem(SIDEBAR_WIDTH_KEY);
  const width = text === null || text.trim() === "" ? NaN : Number(text);
  return Number.isFinite(width) && width >= SIDEBAR_MIN_WIDTH && width <= SIDEBAR_MAX_WIDTH ? width : SIDEBAR_DEFAULT_WIDTH;
}

export function storeSidebarWidth(width: number): void {
  setLocalItem(SIDEBAR_WIDTH_KEY, String(Math.round(width)));
}

export interface ResizeEffects {
  setWidth: (width: number) => void;
  setCollapsed: (collapsed: boolean) => void;
  toggle: () => void;
  store: (width: number) => void;
}

/**
 * One drag of the sidebar's edge. Below the minimum the sidebar collapses;
 * back above it, it expands at the new width. A press without movement, or
 * one that starts collapsed, toggles the sidebar instead.
 */
export function startResizeGesture(startX: number, startWidth: number, startedCollapsed: boolean, effects: ResizeEffects) {
  let moved = false;
  let collapsed = startedCollapsed;
  let width = startWidth;
  return {
    move(x: number): void {
      if (startedCollapsed) return;
      const delta = x - startX;
      if (!moved && Math.abs(delta) <= DRAG_THRESHOLD_PX) return;
      moved = true;
      const next = startWidth + delta;
      if (next < SIDEBAR_MIN_WIDTH) {
        if (!collapsed) {
          collapsed = true;
          effects.setCollapsed(true);
        }
        return;
      }
      width = Math.min(SIDEBAR_MAX_WIDTH, next);
      effects.setWidth(width);
      if (collapsed) {
        collapsed = false;
        effects.setCollapsed(false);
      }
    },
    end(): void {
      if (startedCollapsed || !moved) {
        effects.toggle();
        return;
      }
      if (!collapsed) effects.store(width);
    },
  };
}
