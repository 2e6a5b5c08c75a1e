import { useEffect, type RefObject } from "react";
import "./notes-search.css";

const NAME = "notes-search";

/** Ranges of every case-insensitive occurrence of the text inside the element. */
function rangesOf(root: HTMLElement, text: string): Range[] {
  const needle = text.toLowerCase();
  const ranges: Range[] = [];
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const hay = (node.nodeValue ?? "").toLowerCase();
    for (let at = hay.indexOf(needle); at !== -1; at = hay.indexOf(needle, at + needle.length)) {
      const range = document.createRange();
      range.setStart(node, at);
      range.setEnd(node, at + needle.length);
      ranges.push(range);
    }
  }
  return ranges;
}

/** Marks the search text in the open note's body through the browser's custom highlights, where it has them. */
export function useSearchHighlight(root: RefObject<HTMLElement | null>, search: string): void {
  useEffect(() => {
    const element = root.current;
    const registry = typeof CSS !== "undefined" ? CSS.highlights : undefined;
    if (!element || !registry || typeof Highlight === "undefined") return;
    if (!search) {
      registry.delete(NAME);
      return;
    }
    let frame = 0;
    const mark = () => {
      frame = 0;
      const body = element.querySelector<HTMLElement>('[data-slot="editor-content"]');
      registry.set(NAME, new Highlight(...(body ? rangesOf(body, search) : [])));
    };
    const watcher = new MutationObserver(() => {
      if (!frame) frame = requestAnimationFrame(mark);
    });
    watcher.observe(element, { subtree: true, childList: true, characterData: true });
    mark();
    return () => {
      watcher.disconnect();
      cancelAnimationFrame(frame);
      registry.delete(NAME);
    };
  }, [root, search]);
}
