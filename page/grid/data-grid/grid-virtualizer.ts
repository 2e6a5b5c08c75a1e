// The grid's virtual rows. The library's own hook draws again the component
// that owns it on every scroll event; here that component is the grid's host
// with its header and menus, so scrolling tells only the rows' body instead,
// which reads the range through `useVirtualRange`.
import { elementScroll, observeElementRect, Virtualizer, type VirtualizerOptions } from "@tanstack/react-virtual";
import { useLayoutEffect, useState, useSyncExternalStore } from "react";
import { followScroll } from "./area-scroll";

type Options = Omit<VirtualizerOptions<HTMLElement, Element>, "observeElementRect" | "observeElementOffset" | "scrollToFn" | "onChange">;

export interface GridVirtualizer extends Virtualizer<HTMLElement, Element> {
  subscribe: (listener: () => void) => () => void;
  changes: () => number;
}

export function useGridVirtualizer(options: Options): GridVirtualizer {
  const [virtualizer] = useState(() => {
    const listeners = new Set<() => void>();
    let changes = 0;
    let shown: unknown[] = [];
    const made = new Virtualizer<HTMLElement, Element>({ ...withDefaults(options), onChange: () => {} });
    return Object.assign(made, {
      subscribe: (listener: () => void) => {
        listeners.add(listener);
        return () => void listeners.delete(listener);
      },
      changes: () => changes,
      tell: () => {
        // a scroll starting or ending moves no row: the body is told only of other rows, places or sizes
        const now = [made.getVirtualItems(), made.getTotalSize(), made.range?.startIndex, made.range?.endIndex, made.scrollRect?.height];
        if (now.every((value, i) => Object.is(value, shown[i]))) return;
        shown = now;
        changes++;
        for (const listener of [...listeners]) listener();
      },
    });
  });
  virtualizer.setOptions({ ...withDefaults(options), onChange: () => virtualizer.tell() });
  useLayoutEffect(() => virtualizer._didMount(), [virtualizer]);
  useLayoutEffect(() => virtualizer._willUpdate());
  return virtualizer;
}

// the rows follow their scroll element's offset through the listener every grid on it shares
const observeElementOffset: VirtualizerOptions<HTMLElement, Element>["observeElementOffset"] = (instance, cb) => {
  const element = instance.scrollElement;
  return element ? followScroll(element, (top, _left, scrolling) => cb(top, scrolling)) : undefined;
};

function withDefaults(options: Options): VirtualizerOptions<HTMLElement, Element> {
  return { observeElementRect, observeElementOffset, scrollToFn: elementScroll, ...options } as VirtualizerOptions<HTMLElement, Element>;
}

/** Draws the caller again whenever the virtual range or sizes change. */
export function useVirtualRange(virtualizer: GridVirtualizer): void {
  useSyncExternalStore(virtualizer.subscribe, virtualizer.changes, virtualizer.changes);
}
