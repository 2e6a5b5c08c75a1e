import { fieldRange, markSelection, placeCaret, removeEmptyBlocks, resolveMarkers } from "./caret-markers";

/** The inline code element holding a node: a code element not inside a code block. */
export function inlineCodeOf(node: Node | null, field: HTMLElement): HTMLElement | null {
  const element = node ? (node.nodeType === Node.ELEMENT_NODE ? (node as Element) : node.parentElement) : null;
  const code = element?.closest("code") ?? null;
  if (!code || !field.contains(code) || code.closest("pre")) return null;
  return code as HTMLElement;
}

/**
 * Inline code on or off: a caret in code steps out of it; a selection
 * starting in code releases that code, any other becomes one code element of
 * its text.
 */
export function toggleInlineCode(field: HTMLElement): void {
  const doc = field.ownerDocument;
  const range = fieldRange(field);
  const around = inlineCodeOf(range.startContainer, field);
  if (range.collapsed && around) {
    const space = doc.createTextNode("\u200B");
    around.after(space);
    const after = doc.createRange();
    after.setStart(space, 1);
    after.collapse(true);
    placeCaret(after);
    return;
  }
  removeEmptyBlocks(field);
  const { start, end } = markSelection(field);
  const code = inlineCodeOf(start, field);
  if (code) {
    code.replaceWith(...Array.from(code.childNodes));
  } else {
    const between = doc.createRange();
    between.setStartAfter(start);
    between.setEndBefore(end);
    const text = between.toString();
    between.deleteContents();
    const element = doc.createElement("code");
    element.textContent = text;
    start.after(element);
  }
  resolveMarkers(field);
}

/** Pending inline code and a typed character: the character starts a code element, the caret inside it after the character. */
export function typeIntoNewCode(field: HTMLElement, character: string): void {
  const doc = field.ownerDocument;
  const range = fieldRange(field);
  range.deleteContents();
  const code = doc.createElement("code");
  const text = doc.createTextNode(character);
  code.appendChild(text);
  range.insertNode(code);
  const caret = doc.createRange();
  caret.setStart(text, 1);
  caret.collapse(true);
  placeCaret(caret);
}
