// A grid that scrolls itself paints, as its own background, the plain color
// that shows behind it: it looks the same, and the browser scrolls an opaque
// area on its compositor, where a see-through one has all its rows drawn
// again on every frame of a scroll to keep their text sharp.
import { useEffect, type RefObject } from "react";

/** The alpha of a computed color: "rgba(…, a)", "…(… / a)", or 1. */
function alphaOf(color: string): number {
  if (color === "transparent") return 0;
  const slash = /\/\s*([\d.]+)(%?)\s*\)$/.exec(color);
  if (slash) return Number(slash[1]) / (slash[2] ? 100 : 1);
  const rgba = /^rgba\((?:[^,]+,){3}\s*([\d.]+)\)$/.exec(color);
  return rgba ? Number(rgba[1]) : 1;
}

/**
 * The opaque plain color seen behind `element`: the background of its nearest ancestor that has one,
 * or the page's canvas. Null when what shows is an image or a see-through color.
 */
export function backdropOf(element: HTMLElement): string | null {
  for (let at = element.parentElement; at; at = at.parentElement) {
    const style = getComputedStyle(at);
    if (style.backgroundImage !== "none" && style.backgroundImage !== "") return null;
    const alpha = alphaOf(style.backgroundColor || "transparent");
    if (alpha === 0) continue;
    return alpha === 1 ? style.backgroundColor : null;
  }
  return "Canvas";
}

/** Gives `ref` the color behind it as its background while `enabled`, read again when the theme changes. */
export function useScrollBackdrop(ref: RefObject<HTMLElement | null>, enabled: boolean): void {
  useEffect(() => {
    const element = ref.current;
    if (!element || !enabled) return;
    // read with the frame's own styles, not in the middle of the first render
    let frame = 0;
    const read = () => {
      cancelAnimationFrame(frame);
      frame = requestAnimationFrame(() => {
        element.style.backgroundColor = "";
        // a host's own background for the grid stays
        if (alphaOf(getComputedStyle(element).backgroundColor || "transparent") > 0) return;
        element.style.backgroundColor = backdropOf(element) ?? "";
      });
    };
    read();
    const theme = new MutationObserver(read);
    theme.observe(document.documentElement, { attributes: true, attributeFilter: ["class"] });
    return () => {
      cancelAnimationFrame(frame);
      theme.disconnect();
      element.style.backgroundColor = "";
    };
  }, [ref, enabled]);
}
