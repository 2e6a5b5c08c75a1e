import type { KeyboardEvent } from "react";

/** Inserts nodes at the caret of the field and reports the change as typing would. */
export function insertAtCaret(field: HTMLElement, nodes: DocumentFragment): void {
  const doc = field.ownerDocument;
  const selection = doc.getSelection();
  let range = selection && selection.rangeCount > 0 ? selection.getRangeAt(0) : null;
  if (!range || !field.contains(range.commonAncestorContainer)) {
    range = doc.createRange();
    range.selectNodeContents(field);
    range.collapse(false);
  }
  range.deleteContents();
  const last = nodes.lastChild;
  range.insertNode(nodes);
  if (last) {
    range.setStartAfter(last);
    range.collapse(true);
    selection?.removeAllRanges();
    selection?.addRange(range);
  }
  field.dispatchEvent(new Event("input", { bubbles: true }));
}

/** Shift+Enter: a new list item (or the end of the list from an empty one), the browser's own break in quotes and code, else a line break. */
export function lineBreak(field: HTMLElement, event: Pick<KeyboardEvent<HTMLDivElement>, "preventDefault">): void {
  const doc = field.ownerDocument;
  const selection = doc.getSelection();
  const anchor = selection?.anchorNode;
  const at = anchor ? (anchor.nodeType === Node.ELEMENT_NODE ? (anchor as Element) : anchor.parentElement) : null;
  if (!selection || !at || !field.contains(at)) return;
  if (at.closest("pre, blockquote")) return;
  event.preventDefault();
  const item = at.closest("li");
  if (item && field.contains(item)) {
    const list = item.parentElement!;
    if ((item.textContent ?? "").replace(/\u200B/g, "").trim() === "") {
      // Leaving the list from its empty last line: the line becomes plain text after the list.
      item.remove();
      if (list.children.length === 0) list.remove();
      const line = doc.createTextNode("\u200B");
      if (list.isConnected) list.after(line);
      else field.appendChild(line);
      const range = doc.createRange();
      range.setStart(line, 1);
      selection.removeAllRanges();
      selection.addRange(range);
    } else {
      const next = doc.createElement("li");
      next.appendChild(doc.createTextNode("\u200B"));
      item.after(next);
      const range = doc.createRange();
      range.setStart(next.firstChild!, 1);
      selection.removeAllRanges();
      selection.addRange(range);
    }
    field.dispatchEvent(new Event("input", { bubbles: true }));
    return;
  }
  const range = selection.getRangeAt(0);
  range.deleteContents();
  const br = doc.createElement("br");
  range.insertNode(br);
  // A break at the very end needs a second one to show an empty line; the empty
  // text left behind when the break split the text at its end does not count.
  let next = br.nextSibling;
  while (next && next.nodeType === Node.TEXT_NODE && next.textContent === "") next = next.nextSibling;
  if (!next) br.after(doc.createElement("br"));
  range.setStartAfter(br);
  range.collapse(true);
  selection.removeAllRanges();
  selection.addRange(range);
  field.dispatchEvent(new Event("input", { bubbles: true }));
}

