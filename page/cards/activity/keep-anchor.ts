import { useLayoutEffect, useRef } from "react";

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
