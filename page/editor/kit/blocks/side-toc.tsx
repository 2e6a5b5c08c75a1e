import { useEffect, useMemo, useRef, useState, type RefObject } from "react";
import { useTranslation } from "react-i18next";
import { cn } from "../../../core/ui";
import { scrollToHeading, useHeadings } from "./toc-and-date";

const MAX_BARS = 20;
const LIST_INDENT_PX = [0, 12, 24];
/** How far below the frame's top a heading counts as scrolled to. */
const READ_LINE_PX = 30 + 50;

/**
 * The last heading whose top is at or above `line`. The headings stand in
 * document order, so their tops only grow: a binary search measures a few of
 * them, where measuring each would lay out every part of a long document the
 * browser had skipped for being off screen. A heading not drawn (yet) counts
 * as below the line.
 */
export function lastPassed(ids: readonly string[], line: number, topOf: (id: string) => number | undefined): string | undefined {
  let low = 0;
  let high = ids.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    const top = topOf(ids[middle]!);
    if (top !== undefined && top <= line) low = middle + 1;
    else high = middle;
  }
  return low > 0 ? ids[low - 1] : undefined;
}

/** The heading the reader has scrolled to: the last one whose top passed the reading line. */
function useActiveHeading(ids: readonly string[], anchor: RefObject<HTMLElement | null>): string | undefined {
  const [active, setActive] = useState<string>();
  useEffect(() => {
    const frame = anchor.current?.closest<HTMLElement>('[data-slot="editor-container"]');
    if (!frame || ids.length === 0) return;
    let pending = 0;
    let afterFirstFrame = 0;
    const measure = () => {
      pending = 0;
      const line = frame.getBoundingClientRect().top + READ_LINE_PX;
      setActive(lastPassed(ids, line, (id) => frame.querySelector(`[data-block-id="${CSS.escape(id)}"]`)?.getBoundingClientRect().top));
    };
    const onScroll = () => {
      if (!pending) pending = requestAnimationFrame(measure);
    };
    // The first measure waits until the opened document's first frame is
    // drawn: measuring lays the document out before the browser would, and
    // the headings it reads may stand in parts it skips off screen. Until
    // then the first heading counts as the one scrolled to.
    pending = requestAnimationFrame(() => {
      afterFirstFrame = window.setTimeout(measure);
    });
    frame.addEventListener("scroll", onScroll, { passive: true });
    return () => {
      frame.removeEventListener("scroll", onScroll);
      if (pending) cancelAnimationFrame(pending);
      window.clearTimeout(afterFirstFrame);
    };
  }, [ids, anchor]);
  return active && ids.includes(active) ? active : ids[0];
}

/**
 * The headings beside the editor, staying at the frame's top right while it
 * scrolls: short bars by depth, and the list of headings on hover (always on
 * screens without hover).
 */
export function EditorTableOfContents() {
  const { t } = useTranslation();
  const headings = useHeadings();
  const anchor = useRef<HTMLDivElement>(null);
  // the measuring follows the headings' ids, not each new list of them
  const idsKey = headings.map((heading) => heading.id).join(" ");
  const ids = useMemo(() => idsKey.split(" ").filter(Boolean), [idsKey]);
  const active = useActiveHeading(ids, anchor);

  return (
    <div ref={anchor} contentEditable={false} className="pointer-events-none sticky top-[30px] z-20 flex h-0 items-start justify-end" aria-hidden={headings.length === 0}>
      {headings.length > 0 && (
        <nav data-slot="side-toc" aria-label={t("editor_b_toc", "Sumário")} className="group pointer-events-auto relative mr-3 select-none">
          <div data-slot="side-toc-bars" className="flex flex-col gap-2 py-2 transition-opacity group-hover:opacity-0 [@media(hover:none)]:hidden">
            {headings.slice(0, MAX_BARS).map((heading) => (
              <span
                key={heading.id}
                data-active={heading.id === active}
                className={cn("block h-0.5 rounded-full", heading.id === active ? "bg-foreground" : "bg-muted-foreground/30")}
                style={{ width: 16 - 4 * (heading.depth - 1), marginLeft: 4 * (heading.depth - 1) }}
              />
            ))}
          </div>
          <div
            data-slot="side-toc-list"
            className="invisible absolute top-0 right-0 max-h-[70vh] w-[242px] translate-x-2 overflow-y-auto rounded-lg border bg-popover p-2 opacity-0 shadow-md transition-all group-hover:visible group-hover:translate-x-0 group-hover:opacity-100 [@media(hover:none)]:visible [@media(hover:none)]:static [@media(hover:none)]:translate-x-0 [@media(hover:none)]:opacity-100"
          >
            {headings.map((heading) => (
              <button
                key={heading.id}
                type="button"
                aria-current={heading.id === active ? "location" : undefined}
                onClick={() => scrollToHeading(heading.id)}
                className={cn("block w-full truncate rounded px-2 py-1 text-left text-sm hover:bg-accent", heading.id === active ? "text-vorn" : "text-muted-foreground")}
                style={{ paddingLeft: 8 + LIST_INDENT_PX[heading.depth - 1]! }}
              >
                {heading.text || "\u00a0"}
              </button>
            ))}
          </div>
        </nav>
      )}
    </div>
  );
}
