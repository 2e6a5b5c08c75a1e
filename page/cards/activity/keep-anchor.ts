import { useLayoutEffect, useRef, type RefObject } from "react";

/**
 * A scrolling list that keeps what is visible in place when content is added
 * above it: call `mark()` before the change; after the next render the scroll
 * offset grows by the added height.
 */
export function useKeepAnchor() {
  const scrollerRef = useRef<HTMLDivElement>(null);
  const before = useRef<number | null>(null);
  useLayoutEffect(() => {
    const el = scrollerRef.current;
    if (!el || before.current === null) return;
    el.scrollTop += el.scrollHeight - before.current;
    before.current = null;
  });
  return {
    scrollerRef,
    mark: () => {
      before.current = scrollerRef.current?.scrollHeight ?? null;
    },
  };
}

/**
 * Keeps what is visible in place when older entries arrive above it (a page
 * loaded on request): whenever `oldest` changes while `active`, the scroll
 * offset grows by the height added since the previous render.
 */
export function useKeepPlaceAbove(scrollerRef: RefObject<HTMLDivElement | null>, oldest: unknown, active: boolean) {
  const last = useRef<{ height: number; oldest: unknown } | null>(null);
  useLayoutEffect(() => {
    const el = scrollerRef.current;
    if (!el) return;
    const before = last.current;
    if (active && before && before.oldest !== oldest) el.scrollTop += el.scrollHeight - before.height;
    last.current = { height: el.scrollHeight, oldest };
  });
}
