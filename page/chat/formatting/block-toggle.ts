import { isBlankText, isMarker, markSelection, removeEmptyBlocks, resolveMarkers } from "./caret-markers";

export type BlockFormat = "quote" | "bullet" | "number" | "codeblock";

export const BLOCK_TAGS: Record<BlockFormat, string> = { quote: "BLOCKQUOTE", bullet: "UL", number: "OL", codeblock: "PRE" };
const BLOCKS = new Set(Object.values(BLOCK_TAGS));
/** Lines of their own that are not blocks of the toolbar: each is one run. */
const LINES = new Set(["DIV", "P"]);

type Entry = { kind: "run"; nodes: Node[]; breakAfter: Element | null } | { kind: "block"; node: Element };

const isBlock = (node: Node | null): node is Element => node?.nodeType === Node.ELEMENT_NODE && BLOCKS.has((node as Element).tagName);
const isBreak = (node: Node | null) => node?.nodeName === "BR";

/** The field's children as runs of inline nodes between line breaks, and blocks. */
function readEntries(field: HTMLElement): Entry[] {
  const entries: Entry[] = [];
  let run: Node[] = [];
  let open = false;
  const close = (breakAfter: Element | null) => {
    if (open || run.length > 0 || breakAfter) entries.push({ kind: "run", nodes: run, breakAfter });
    run = [];
    open = false;
  };
  for (const node of Array.from(field.childNodes)) {
    if (isBlock(node)) {
      if (run.length > 0) close(null);
      entries.push({ kind: "block", node });
    } else if (isBreak(node)) {
      close(node as Element);
    } else if (node.nodeType === Node.ELEMENT_NODE && LINES.has(node.nodeName)) {
      if (run.length > 0) close(null);
      entries.push({ kind: "run", nodes: [node], breakAfter: null });
    } else {
      run.push(node);
      open = true;
    }
  }
  if (run.length > 0) close(null);
  return entries;
}

/** A run that holds nothing but the markers: the empty line a selection may end on. */
const isHollow = (entry: Entry) => entry.kind === "run" && entry.nodes.every((node) => isMarker(node) || (node.nodeType === Node.TEXT_NODE && isBlankText(node.textContent)));

const entryHolds = (entry: Entry, target: Node) => (entry.kind === "block" ? entry.node.contains(target) : entry.nodes.some((node) => node.contains(target)));

/**
 * The entries from the one holding the start marker to the one holding the
 * end marker; an end of the selection resting on an empty line next to the
 * others does not count that line in.
 */
function markedRange(entries: Entry[], field: HTMLElement): Entry[] {
  const start = field.querySelector('[data-fmt-caret="start"]');
  const end = field.querySelector('[data-fmt-caret="end"]');
  const from = start ? entries.findIndex((entry) => entryHolds(entry, start)) : -1;
  const to = end ? entries.findIndex((entry) => entryHolds(entry, end)) : -1;
  const range = from < 0 && to < 0 ? entries.slice(-1) : entries.slice(Math.max(0, from < 0 ? to : from), (to < 0 ? from : to) + 1);
  if (range.length > 1 && isHollow(range[range.length - 1]!)) range.pop();
  if (range.length > 1 && isHollow(range[0]!)) range.shift();
  return range;
}

const isInline = (node: Node | null) => node !== null && !isBreak(node) && !isBlock(node) && !(node.nodeType === Node.ELEMENT_NODE && LINES.has(node.nodeName));

/** The sibling next to a node, past the markers and empty text. */
function neighbour(node: Node, side: "previousSibling" | "nextSibling"): Node | null {
  let next = node[side];
  while (next && (isMarker(next) || (next.nodeType === Node.TEXT_NODE && next.textContent === ""))) next = next[side];
  return next;
}

/** A block's content put back in the field in its place, with line breaks where it meets inline content. */
function unwrap(block: Element): void {
  const doc = block.ownerDocument;
  const released = doc.createDocumentFragment();
  if (block.tagName === "UL" || block.tagName === "OL") {
    Array.from(block.children).forEach((item, at) => {
      if (at > 0) released.appendChild(doc.createElement("br"));
      released.append(...Array.from(item.childNodes).filter((child) => !(isBreak(child) && child === item.lastChild && item.childNodes.length === 1)));
    });
  } else {
    released.append(...Array.from(block.childNodes).filter((child) => !(isBreak(child) && block.childNodes.length === 1)));
  }
  if (isInline(neighbour(block, "previousSibling"))) released.prepend(doc.createElement("br"));
  if (isInline(neighbour(block, "nextSibling"))) released.appendChild(doc.createElement("br"));
  block.replaceWith(released);
}


function wrap(runs: Extract<Entry, { kind: "run" }>[], tag: string): void {
  const first = runs[0]?.nodes[0] ?? runs[0]?.breakAfter;
  if (!first) return;
  const doc = first.ownerDocument!;
  const anchor = doc.createComment("");
  first.parentNode!.insertBefore(anchor, first);
  const made: Node[] = [];
  if (tag === "UL" || tag === "OL") {
    const list = doc.createElement(tag);
    for (const run of runs) {
      const item = doc.createElement("li");
      item.append(...run.nodes);
      list.appendChild(item);
    }
    made.push(list);
  } else if (tag === "BLOCKQUOTE") {
    for (const run of runs) {
      const quote = doc.createElement("blockquote");
      quote.append(...run.nodes);
      made.push(quote);
    }
  } else {
    const pre = doc.createElement("pre");
    runs.forEach((run, at) => {
      if (at > 0) pre.appendChild(doc.createElement("br"));
      pre.append(...run.nodes);
    });
    made.push(pre);
  }
  // The breaks between the wrapped lines and the one after the last belong to the block now.
  for (const run of runs) run.breakAfter?.remove();
  anchor.replaceWith(...made);
}

/**
 * Turns the selected lines into the block, or back into plain lines when
 * every one of them already is that block.
 */
export function toggleBlock(field: HTMLElement, format: BlockFormat): void {
  const tag = BLOCK_TAGS[format];
  removeEmptyBlocks(field);
  markSelection(field);
  const range = markedRange(readEntries(field), field);
  if (range.length > 0 && range.every((entry) => entry.kind === "block" && entry.node.tagName === tag)) {
    for (const entry of range) unwrap((entry as Extract<Entry, { kind: "block" }>).node);
  } else {
    for (const entry of range) if (entry.kind === "block") unwrap(entry.node);
    const runs = markedRange(readEntries(field), field).filter((entry): entry is Extract<Entry, { kind: "run" }> => entry.kind === "run");
    if (runs.length > 0) wrap(runs, tag);
  }
  resolveMarkers(field);
}
