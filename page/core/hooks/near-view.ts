import { useEffect, useState, type RefObject } from "react";

/** Becomes true once the element comes within 100 px of the visible area, and stays true. */
export function useNearView(ref: RefObject<Element | null>, enabled: boolean): boolean {
  // without an observer (an old engine) there is no way to wait: load at once
  const [near, setNear] = useState(() => typeof IntersectionObserver === "undefined");
  useEffect(() => {
    const element = ref.current;
    if (!enabled || near || !element) return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (!entries.some((entry) => entry.isIntersecting)) return;
        observer.disconnect();
        setNear(true);
      },
      { rootMargin: "100px" },
    );
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref, enabled, near]);
  return near;
}
