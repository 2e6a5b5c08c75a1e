import { useEffect, useRef } from "react";
import { useLocation, useNavigate } from "react-router";
import { hasShellBridge, invokeShellQuietly, listenShell, type Unlisten } from "./desktop-bridge";

export const TITLEBAR_ACTION_EVENT = "titlebar-action";
/** Put on the title bar's empty areas: dragging there moves the window. */
export const TITLEBAR_DRAG_REGION = "data-vorn-drag-region";
export type TitleBarAction = "toggle-sidebar" | "back" | "forward";

/** The router keeps its history position in the entry's state as `idx`. */
function historyPosition(): number {
  const state = window.history.state as { idx?: unknown } | null;
  return typeof state?.idx === "number" ? state.idx : 0;
}

/** Whether the page history can go back and forward from here. */
export function navigationAvailability(): { back: boolean; forward: boolean } {
  const idx = historyPosition();
  return { back: idx > 0, forward: idx < window.history.length - 1 };
}

/**
 * A press on an element that itself carries the drag-region attribute moves
 * the window; a double press maximises or restores it. Buttons and links
 * inside the bar keep their own clicks.
 */
export function handleDragRegionPress(event: MouseEvent): void {
  if (event.button !== 0 || !(event.target instanceof Element)) return;
  if (!event.target.hasAttribute(TITLEBAR_DRAG_REGION)) return;
  event.preventDefault();
  const command = event.detail === 2 ? "plugin:window|internal_toggle_maximize" : "plugin:window|start_dragging";
  invokeShellQuietly(command, { label: "main" });
}

/**
 * Used by the title bar on the desktop: answers the native title bar's
 * buttons and tells it after every route change whether back and forward
 * are possible.
 */
export function useTitleBarBridge(toggleSidebar: () => void): void {
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const toggleRef = useRef(toggleSidebar);
  useEffect(() => {
    toggleRef.current = toggleSidebar;
  }, [toggleSidebar]);

  useEffect(() => {
    if (!hasShellBridge()) return;
    let active = true;
    let release: Unlisten | null = null;
    listenShell<TitleBarAction>(TITLEBAR_ACTION_EVENT, (action) => {
      if (!active) return;
      if (action === "toggle-sidebar") toggleRef.current();
      else if (action === "back") void navigate(-1);
      else if (action === "forward") void navigate(1);
    })
      .then((unlisten) => {
        if (active) release = unlisten;
        else unlisten();
      })
      .catch(() => undefined);
    return () => {
      active = false;
      release?.();
    };
  }, [navigate]);

  useEffect(() => {
    if (!hasShellBridge()) return;
    invokeShellQuietly("set_nav_enabled", navigationAvailability());
  }, [pathname]);

  useEffect(() => {
    if (!hasShellBridge()) return;
    document.addEventListener("mousedown", handleDragRegionPress);
    return () => document.removeEventListener("mousedown", handleDragRegionPress);
  }, []);
}
