import { defaultScrollSelectionIntoView, type ReactEditor } from "slate-react";

const holds = (outer: DOMRect, inner: DOMRect) => inner.top >= outer.top && inner.bottom <= outer.bottom && inner.left >= outer.left && inner.right <= outer.right;

/**
 * After each change the editor scrolls the caret into view, measuring the
 * styles and boxes of every ancestor even while the caret is plainly in
 * view, which is every keystroke of ordinary typing. A caret inside every
 * scrolling ancestor and the window needs nothing; any other case is left to
 * the editor's own rule.
 */
export function keepCaretInView(plateEditor: object, domRange: Range): void {
  // the framework's editor is the React editor underneath
  const editor = plateEditor as ReactEditor;
  if (!domRange.collapsed) return defaultScrollSelectionIntoView(editor, domRange);
  const caret = domRange.getBoundingClientRect();
  const window = domRange.startContainer.ownerDocument?.defaultView;
  // a caret without a box (an empty line) is measured by the editor's own rule
  if (!window || (caret.width === 0 && caret.height === 0)) return defaultScrollSelectionIntoView(editor, domRange);
  if (!holds(new DOMRect(0, 0, window.innerWidth, window.innerHeight), caret)) return defaultScrollSelectionIntoView(editor, domRange);
  for (let element = domRange.startContainer.parentElement; element; element = element.parentElement) {
    const scrolls = element.scrollHeight > element.clientHeight || element.scrollWidth > element.clientWidth;
    if (scrolls && !holds(element.getBoundingClientRect(), caret)) return defaultScrollSelectionIntoView(editor, domRange);
  }
}
