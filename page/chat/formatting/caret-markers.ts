// Two empty elements hold the selection's ends while the field's structure is
// rebuilt around them; the caret goes back to them afterwards.
export const CARET = "data-fmt-caret";

const BLANK = /[\s\u200B]/g;

export const isMarker = (node: Node): node is HTMLElement => node.nodeType === Node.ELEMENT_NODE && (node as Element).hasAttribute(CARET);

/** Nothing but blanks and zero-width spaces. */
export const isBlankText = (text: string | null) => (text ?? "").replace(BLANK, "") === "";

/** The selection inside the field, else a caret at its end. */
export function fieldRange(field: HTMLElement): Range {
  const selection = field.ownerDocument.getSelection();
  const range = selection && selection.rangeCount > 0 ? selection.getRangeAt(0) : null;
  if (range && field.contains(range.startContainer) && field.contains(range.endContainer)) return range.cloneRange();
  const end = field.ownerDocument.createRange();
  end.selectNodeContents(field);
  end.collapse(false);
  return end;
}

export function placeCaret(range: Range): void {
  const selection = range.startContainer.ownerDocument?.getSelection();
  selection?.removeAllRanges();
  selection?.addRange(range);
}

/** Quotes, lists, items, code blocks and code that hold neither a marker nor any text go. */
export function removeEmptyBlocks(field: HTMLElement): void {
  for (const element of Array.from(field.querySelectorAll("blockquote, ul, ol, li, pre, code"))) {
    if (!element.isConnected || element.querySelector(`[${CARET}], [data-mention-id]`)) continue;
    if (isBlankText(element.textContent)) element.remove();
  }
}

export function markSelection(field: HTMLElement): { start: HTMLElement; end: HTMLElement } {
  const doc = field.ownerDocument;
  const range = fieldRange(field);
  const start = doc.createElement("span");
  start.setAttribute(CARET, "start");
  const end = doc.createElement("span");
  end.setAttribute(CARET, "end");
  const atEnd = range.cloneRange();
  atEnd.collapse(false);
  atEnd.insertNode(end);
  range.collapse(true);
  range.insertNode(start);
  return { start, end };
}

/**
 * The caret back at the end marker (else after the start marker), the markers
 * gone, text joined again, and every empty code block, quote or item given a
 * line break so the caret can stay in it.
 */
export function resolveMarkers(field: HTMLElement): void {
  const doc = field.ownerDocument;
  const start = field.querySelector(`[${CARET}="start"]`);
  const end = field.querySelector(`[${CARET}="end"]`);
  const range = doc.createRange();
  if (end) range.setStartBefore(end);
  else if (start) range.setStartAfter(start);
  else {
    range.selectNodeContents(field);
    range.collapse(false);
  }
  range.collapse(true);
  placeCaret(range);
  start?.remove();
  end?.remove();
  field.normalize();
  for (const element of Array.from(field.querySelectorAll("pre, blockquote, li"))) {
    if (element.childNodes.length === 0 || (isBlankText(element.textContent) && !element.querySelector("br"))) element.appendChild(doc.createElement("br"));
  }
}
