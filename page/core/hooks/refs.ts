import { useEffect, useLayoutEffect, useRef, useState, type Ref, type RefObject } from "react";

export const useIsomorphicLayoutEffect = typeof window !== "undefined" ? useLayoutEffect : useEffect;

/** A reference that always holds the latest value. */
export function useAsRef<T>(value: T): RefObject<T> {
  const ref = useRef(value);
  useIsomorphicLayoutEffect(() => {
    ref.current = value;
  });
  return ref;
}

/** A reference filled once with the factory's result. */
export function useLazyRef<T>(factory: () => T): RefObject<T> {
  const [ref] = useState(() => ({ current: factory() }));
  return ref;
}

type Cleanup = () => void;

function setRef<T>(ref: Ref<T> | undefined, value: T | null): Cleanup | void {
  if (typeof ref === "function") return ref(value) as Cleanup | void;
  if (ref !== null && ref !== undefined) (ref as { current: T | null }).current = value;
}

/** Composes references into one callback reference; returns a clean-up when any callback does. */
export function composeRefs<T>(...refs: Array<Ref<T> | undefined>) {
  return (node: T | null): Cleanup | void => {
    let hasCleanup = false;
    const cleanups = refs.map((ref) => {
      const cleanup = setRef(ref, node);
      if (typeof cleanup === "function") hasCleanup = true;
      return cleanup;
    });
    if (!hasCleanup) return;
    return () => {
      cleanups.forEach((cleanup, index) => {
        if (typeof cleanup === "function") cleanup();
        else setRef(refs[index], null);
      });
    };
  };
}

/** One stable callback reference that sets every given reference (the latest ones passed). */
export function useComposedRefs<T>(...refs: Array<Ref<T> | undefined>) {
  const latest = useAsRef(refs);
  const [composed] = useState(() => (node: T | null) => composeRefs(...latest.current)(node));
  return composed;
}
