import { useEffect, type RefObject } from "react";
import { useAsRef } from "./refs";

/** Positioned content of the kit's popovers and menus, which count as inside. */
const FLOATING_CONTENT = "[data-radix-popper-content-wrapper], [data-slot$='-content'][role='menu'], [data-slot='popover-content']";

function elementOf(target: EventTarget | null): Element | null {
  if (target instanceof Element) return target;
  return target instanceof Node ? target.parentElement : null;
}

/** While open, a press outside the panel closes it (the press that opened it does not). */
export function useCloseOnOutsidePointer(
  open: boolean,
  onClose: () => void,
  panel: RefObject<HTMLElement | null>,
  options: { ignoreSelector?: string } = {},
): void {
  const close = useAsRef(onClose);
  const { ignoreSelector } = options;
  useEffect(() => {
    if (!open) return;
    const onPointerDown = (event: PointerEvent) => {
      const target = event.target;
      if (target instanceof Node && panel.current?.contains(target)) return;
      const element = elementOf(target);
      if (ignoreSelector && element?.closest(ignoreSelector)) return;
      close.current();
    };
    const start = setTimeout(() => document.addEventListener("pointerdown", onPointerDown, true), 0);
    return () => {
      clearTimeout(start);
      document.removeEventListener("pointerdown", onPointerDown, true);
    };
  }, [open, panel, ignoreSelector, close]);
}

/** A mouse press outside the element (and outside the kit's floating content) calls the callback. */
export function useOutsideClick(element: RefObject<HTMLElement | null>, callback: (event: MouseEvent) => void): void {
  const latest = useAsRef(callback);
  useEffect(() => {
    const onMouseDown = (event: MouseEvent) => {
      const target = event.target;
      if (target instanceof Node && element.current?.contains(target)) return;
      if (elementOf(target)?.closest(FLOATING_CONTENT)) return;
      latest.current(event);
    };
    document.addEventListener("mousedown", onMouseDown);
    return () => document.removeEventListener("mousedown", onMouseDown);
  }, [element, latest]);
}
