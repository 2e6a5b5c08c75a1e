import { useEffect } from "react";
import { hasShellBridge, invokeShellQuietly, isDesktop } from "./desktop-bridge";

export interface TitleBarColor {
  r: number;
  g: number;
  b: number;
}

const RGB_FORM = /^rgba?\(\s*([^,\s)]+)[\s,]+([^,\s)]+)[\s,]+([^,\s)/]+)/i;

/** Red, green and blue of a computed colour in rgb() or rgba() form, or null. */
export function parseComputedRgb(value: string): TitleBarColor | null {
  const match = RGB_FORM.exec(value.trim());
  if (!match) return null;
  const parts = match.slice(1, 4).map((part) => Math.round(Number(part)));
  if (parts.some((n) => !Number.isFinite(n))) return null;
  const [r, g, b] = parts as [number, number, number];
  return { r, g, b };
}

/** The colour the theme gives `--titlebar-color`, read through a hidden probe. */
function readTitleBarColor(): TitleBarColor | null {
  const probe = document.createElement("span");
  probe.style.color = "var(--titlebar-color)";
  probe.style.position = "fixed";
  probe.style.visibility = "hidden";
  probe.style.pointerEvents = "none";
  document.body.appendChild(probe);
  try {
    return parseComputedRgb(getComputedStyle(probe).color);
  } finally {
    probe.remove();
  }
}

function isDarkLook(root: HTMLElement): boolean {
  return root.classList.contains("dark") && !root.classList.contains("force-light");
}

/** Sends the current theme colour to the native title bar. */
export function syncTitleBarColor(): void {
  const color = readTitleBarColor();
  if (!color) return;
  invokeShellQuietly("set_titlebar_color", { ...color, dark: isDarkLook(document.documentElement) });
}

/** Run by the theme root on the desktop: keeps the title bar in step with the theme. */
export function TitleBarColorSync(): null {
  useEffect(() => {
    if (!isDesktop() || !hasShellBridge()) return;
    const root = document.documentElement;
    let frame: number | null = null;
    const schedule = () => {
      if (frame !== null) cancelAnimationFrame(frame);
      frame = requestAnimationFrame(() => {
        frame = null;
        syncTitleBarColor();
      });
    };
    schedule();
    const observer = new MutationObserver(schedule);
    observer.observe(root, { attributes: true, attributeFilter: ["class"] });
    return () => {
      observer.disconnect();
      if (frame !== null) cancelAnimationFrame(frame);
    };
  }, []);
  return null;
}
