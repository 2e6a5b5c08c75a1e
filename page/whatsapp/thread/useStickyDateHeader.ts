import { useCallback, useEffect, useRef, useState, type RefObject } from "react";

/**
 * The day shown pinned at the top of the thread: that of the last day
 * separator whose top has reached the container's top, recomputed at most
 * once per animation frame.
 */
export function useStickyDateHeader(scrollRef: RefObject<HTMLElement | null>) {
  const [stickyDate, setStickyDate] = useState<string | null>(null);
  const separators = useRef(new Map<string, HTMLElement>());
  const frame = useRef<number | null>(null);

  const recompute = useCallback(() => {
    frame.current = null;
    const root = scrollRef.current;
    if (!root) return;
    const top = root.getBoundingClientRect().top + 4;
    let label: string | null = null;
    let best = -Infinity;
    for (const element of separators.current.values()) {
      const at = element.getBoundingClientRect().top;
      if (at <= top && at > best) {
        best = at;
        label = element.textContent;
      }
    }
    setStickyDate(label);
  }, [scrollRef]);

  const scheduleRecompute = useCallback(() => {
    if (frame.current === null) frame.current = requestAnimationFrame(recompute);
  }, [recompute]);

  const registerDateSepRef = useCallback(
    (key: string) => (element: HTMLElement | null) => {
      if (element) separators.current.set(key, element);
      else separators.current.delete(key);
    },
    [],
  );

  useEffect(() => () => void (frame.current !== null && cancelAnimationFrame(frame.current)), []);
  return { stickyDate, registerDateSepRef, scheduleRecompute };
}
