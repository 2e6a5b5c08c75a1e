// Before every commit React asks whether the focused element can hold a
// caret, and for a contenteditable it then counts every character of it to
// note the caret as text offsets, kept only to be put back should the commit
// move the focus away. In a long document that count costs more than a frame
// on each keystroke. The editor keeps its own selection and puts it back
// itself, so its editable answers that one question as a plain element would;
// the attribute, which the browser and the editor go by, is left alone.

const VALUE = "contentEditable";

/** Spares React's caret count on this editable element; writes still reach the attribute. */
export function spareSelectionWalk(element: HTMLElement | null): void {
  if (!element || Object.prototype.hasOwnProperty.call(element, VALUE)) return;
  Object.defineProperty(element, VALUE, {
    configurable: true,
    get: () => "inherit",
    set: (value: string) => element.setAttribute("contenteditable", value),
  });
}
