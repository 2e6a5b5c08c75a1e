import type { PlateEditor } from "platejs/react";
import { useEffect, type RefObject } from "react";

/**
 * Ctrl+B / Cmd+B makes the text bold while the focus or the selection is in
 * the given area, before any other handler of the page (the sidebar's
 * toggle, the browser's bookmarks) sees the key.
 */
export function useBoldShortcut(area: RefObject<HTMLElement | null>, editor: RefObject<PlateEditor | null>, enabled: boolean) {
  useEffect(() => {
    if (!enabled) return;
    const onKey = (event: KeyboardEvent) => {
      if (!(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey || event.key.toLowerCase() !== "b") return;
      const element = area.current;
      const target = editor.current;
      if (!element || !target) return;
      const anchor = window.getSelection()?.anchorNode ?? null;
      if (!element.contains(document.activeElement) && !(anchor && element.contains(anchor))) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      target.tf.toggleMark("bold");
      target.tf.focus();
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, [area, editor, enabled]);
}
