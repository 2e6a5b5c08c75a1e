import { useEffect } from "react";
import { useNavigate } from "react-router";
import { registerNavigate, toInAppPath } from "../core/links";
import { isDesktop } from "./desktop-bridge";
import { openExternal } from "./open-external";

const HANDLED_HREF = /^(?:https?|mailto|tel):/i;

function anchorOf(target: EventTarget | null): HTMLAnchorElement | null {
  if (!(target instanceof Element)) return null;
  return target.closest<HTMLAnchorElement>("a[href]");
}

function leaveAlone(anchor: HTMLAnchorElement): boolean {
  return (
    anchor.hasAttribute("download") ||
    anchor.hasAttribute("data-no-intercept") ||
    anchor.closest('[contenteditable="true"]') !== null
  );
}

function stop(event: MouseEvent): void {
  event.preventDefault();
  event.stopPropagation();
}

/**
 * Routes link clicks: in-app addresses move the router, outside addresses
 * leave the desktop window through the system opener. Clicks that ask for
 * something else (modifiers, other buttons, downloads, editors) stay untouched.
 */
export function handleLinkClick(event: MouseEvent, navigate: (path: string) => void): void {
  if (event.defaultPrevented || event.button !== 0) return;
  if (event.metaKey || event.ctrlKey || event.shiftKey || event.altKey) return;
  const anchor = anchorOf(event.target);
  if (!anchor || leaveAlone(anchor)) return;
  const href = anchor.getAttribute("href") ?? "";
  if (!HANDLED_HREF.test(href)) return;
  let url: URL;
  try {
    url = new URL(href, window.location.href);
  } catch {
    return;
  }
  const desktop = isDesktop();
  if (url.protocol === "mailto:" || url.protocol === "tel:") {
    if (!desktop) return;
    stop(event);
    void openExternal(href);
    return;
  }
  const path = toInAppPath(url);
  if (path !== null) {
    stop(event);
    navigate(path);
    return;
  }
  if (!desktop) return;
  stop(event);
  void openExternal(url.href);
}

/** Mounted once inside the router: registers its navigation and routes link clicks. */
export function LinkInterceptor(): null {
  const navigate = useNavigate();
  useEffect(() => {
    const go = (path: string) => void navigate(path);
    registerNavigate(go);
    const onClick = (event: MouseEvent) => handleLinkClick(event, go);
    document.addEventListener("click", onClick, true);
    return () => {
      document.removeEventListener("click", onClick, true);
      registerNavigate(null);
    };
  }, [navigate]);
  return null;
}
