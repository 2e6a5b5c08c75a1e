import { useEffect, useLayoutEffect, useRef, type RefObject } from "react";

interface Options {
  scrollRef: RefObject<HTMLElement | null>;
  hasNextPage: boolean;
  isFetchingNextPage: boolean;
  fetchNextPage: () => unknown;
  messagesLength: number;
}

/**
 * Loads the older page when the sentinel above the first message nears the
 * view, and keeps the messages on screen where they were once it lands.
 */
export function useLoadOlderMessages({ scrollRef, hasNextPage, isFetchingNextPage, fetchNextPage, messagesLength }: Options) {
  const sentinelRef = useRef<HTMLDivElement>(null);
  const anchor = useRef<{ height: number; top: number } | null>(null);
  const latest = useRef({ hasNextPage, isFetchingNextPage, fetchNextPage });
  useEffect(() => {
    latest.current = { hasNextPage, isFetchingNextPage, fetchNextPage };
  });

  useEffect(() => {
    const root = scrollRef.current;
    const sentinel = sentinelRef.current;
    if (!root || !sentinel) return;
    const observer = new IntersectionObserver(
      (entries) => {
        const { hasNextPage: more, isFetchingNextPage: loading, fetchNextPage: fetch } = latest.current;
        if (!entries.some((entry) => entry.isIntersecting) || !more || loading) return;
        anchor.current = { height: root.scrollHeight, top: root.scrollTop };
        fetch();
      },
      { root, rootMargin: "200px 0px 0px 0px" },
    );
    observer.observe(sentinel);
    return () => observer.disconnect();
  }, [scrollRef]);

  useLayoutEffect(() => {
    const root = scrollRef.current;
    const saved = anchor.current;
    if (!root || !saved) return;
    anchor.current = null;
    root.scrollTop = saved.top + (root.scrollHeight - saved.height);
  }, [messagesLength, scrollRef]);

  return { sentinelRef };
}
