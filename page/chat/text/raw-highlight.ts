import { HIGHLIGHT_MARK } from "./editor-loader";
import { MENTION_ID } from "./editor-text";

const ZWSP = "\u200B";
const WORD_JOINER = "\u2060";
const SPAN = /(?<![\\\u2060])(?:\*\*[^*\n]+\*\*|\*[^*\n]+\*|(?<![\p{L}\p{N}_])_[^_\n]+_(?![\p{L}\p{N}_])|~~[^~\n]+~~|~[^~\n]+~|\u02DC[^\u02DC\n]+\u02DC|`[^`\n]+`)/gu;
const OFF_LIMITS = `pre, code, a, [${MENTION_ID}]`;

function markOf(span: string): string {
  for (const mark of ["**", "~~", "*", "_", "~", "\u02DC", "`"]) if (span.startsWith(mark)) return mark;
  return "";
}

/** A highlight still holds a span: its recorded mark on both sides of a non-empty inside free of it. */
function isValidHighlight(element: Element): boolean {
  const mark = element.getAttribute(HIGHLIGHT_MARK) ?? "";
  const text = element.textContent ?? "";
  if (mark === "" || text.length <= mark.length * 2 || !text.startsWith(mark) || !text.endsWith(mark)) return false;
  return !text.slice(mark.length, -mark.length).includes(mark[0]!);
}

function placeCaret(node: Node, offset: number): void {
  const selection = node.ownerDocument?.getSelection();
  if (!selection) return;
  const range = node.ownerDocument!.createRange();
  range.setStart(node, offset);
  range.collapse(true);
  selection.removeAllRanges();
  selection.addRange(range);
}

/**
 * After an input in the mention field: markdown spans typed around the caret
 * are shown as highlighted spans (the marks stay in the text), and a span the
 * user broke goes back to plain text. The caret keeps its character.
 */
export function highlightAtCaret(root: HTMLElement): void {
  const selection = root.ownerDocument.getSelection();
  if (!selection || !selection.isCollapsed || !selection.anchorNode) return;
  const node = selection.anchorNode;
  if (node.nodeType !== Node.TEXT_NODE || !root.contains(node)) return;
  const parent = node.parentElement;
  if (!parent || parent.closest(OFF_LIMITS)) return;
  const caret = selection.anchorOffset;

  const highlight = parent.closest(`[${HIGHLIGHT_MARK}]`);
  if (highlight && root.contains(highlight)) {
    if (isValidHighlight(highlight)) return;
    const plain = root.ownerDocument.createTextNode(highlight.textContent ?? "");
    highlight.replaceWith(plain);
    placeCaret(plain, Math.min(caret, plain.length));
    return;
  }

  const text = node.textContent ?? "";
  const spans = [...text.matchAll(SPAN)];
  if (spans.length === 0) return;
  const doc = root.ownerDocument;
  const pieces: Node[] = [];
  let last = 0;
  let caretNode: Node | null = null;
  let caretOffset = 0;
  const plainPiece = (from: number, to: number) => {
    if (to <= from) return;
    const piece = doc.createTextNode(text.slice(from, to));
    if (caret >= from && caret <= to && caretNode === null) {
      caretNode = piece;
      caretOffset = caret - from;
    }
    pieces.push(piece);
  };
  for (const match of spans) {
    const start = match.index;
    const end = start + match[0].length;
    plainPiece(last, start);
    const element = doc.createElement("span");
    element.setAttribute(HIGHLIGHT_MARK, markOf(match[0]));
    element.textContent = match[0];
    const space = doc.createTextNode(ZWSP);
    pieces.push(element, space);
    // A caret inside or right after the span goes after its zero-width space.
    if (caret > start && caret <= end) {
      caretNode = space;
      caretOffset = 1;
    }
    last = end;
  }
  plainPiece(last, text.length);
  const anchor = node as ChildNode;
  anchor.replaceWith(...pieces);
  if (caretNode) placeCaret(caretNode, caretOffset);
  else if (pieces.length > 0) placeCaret(pieces[pieces.length - 1]!, (pieces[pieces.length - 1]!.textContent ?? "").length);
}

/**
 * "Remover formatação": each highlight becomes plain text whose mark
 * characters carry a word joiner, so they stay as typed but no longer read
 * as markdown. The caret goes after the last one and an input is reported.
 */
export function removeFormatting(root: HTMLElement, highlights: Element[]): void {
  let lastNode: Text | null = null;
  for (const element of highlights) {
    const text = (element.textContent ?? "").replace(/[*_~\u02DC`]/g, (mark) => `${WORD_JOINER}${mark}`);
    const plain = root.ownerDocument.createTextNode(text);
    element.replaceWith(plain);
    lastNode = plain;
  }
  if (!lastNode) return;
  placeCaret(lastNode, lastNode.length);
  root.dispatchEvent(new Event("input", { bubbles: true }));
}

/** The highlights the context menu acts on: the one at the caret, or all that the selection touches. */
export function highlightsInSelection(root: HTMLElement): Element[] {
  const selection = root.ownerDocument.getSelection();
  if (!selection || selection.rangeCount === 0) return [];
  const range = selection.getRangeAt(0);
  const all = [...root.querySelectorAll(`[${HIGHLIGHT_MARK}]`)];
  if (range.collapsed) {
    const at = range.startContainer.nodeType === Node.ELEMENT_NODE ? (range.startContainer as Element) : range.startContainer.parentElement;
    const one = at?.closest(`[${HIGHLIGHT_MARK}]`);
    return one && root.contains(one) ? [one] : [];
  }
  return all.filter((element) => range.intersectsNode(element));
}
