// Where link previews belong: one per address, right after the first block
// that links to it.

export const LINK_PREVIEW_TYPE = "link-preview";

interface Node {
  type?: unknown;
  url?: unknown;
  noPreview?: unknown;
  children?: unknown;
}

export interface PreviewPlan {
  /** Preview blocks to move, highest present index first. */
  moves: Array<{ from: number; to: number }>;
  /** New previews to insert after a block, last block first. */
  inserts: Array<{ after: number; url: string }>;
}

/** The addresses of the top-level preview blocks of a document. */
export function previewAddresses(document: readonly Node[]): Set<string> {
  return new Set(document.flatMap((block) => (block.type === LINK_PREVIEW_TYPE && typeof block.url === "string" ? [block.url] : [])));
}

function visitLinks(node: Node, found: (url: string) => void) {
  if (node.type === "a" && typeof node.url === "string" && !node.noPreview) found(node.url);
  if (Array.isArray(node.children)) for (const child of node.children as Node[]) visitLinks(child, found);
}

/**
 * What to change so that every address linked in the document has one
 * preview after its first link. `previewed` holds the addresses already
 * given a preview while the document is open (removed previews stay in it,
 * so they do not come back); new ones are added to it.
 */
export function planPreviews(document: readonly Node[], previewed: Set<string>): PreviewPlan {
  const firstPreview = new Map<string, number>();
  document.forEach((block, index) => {
    if (block.type === LINK_PREVIEW_TYPE && typeof block.url === "string" && !firstPreview.has(block.url)) firstPreview.set(block.url, index);
  });
  const known = new Set([...firstPreview.keys(), ...previewed]);
  const firstLink = new Map<string, number>();
  const inserts: PreviewPlan["inserts"] = [];
  document.forEach((block, index) => {
    if (block.type === LINK_PREVIEW_TYPE) return;
    visitLinks(block, (url) => {
      if (url.startsWith("user:")) return;
      if (!firstLink.has(url)) firstLink.set(url, index);
      if (!known.has(url)) {
        known.add(url);
        previewed.add(url);
        inserts.push({ after: index, url });
      }
    });
  });
  const moves: PreviewPlan["moves"] = [];
  for (const [url, at] of firstPreview) {
    const link = firstLink.get(url);
    if (link === undefined) continue;
    const wanted = link + 1;
    if (at !== wanted) moves.push({ from: at, to: wanted });
  }
  moves.sort((a, b) => b.from - a.from);
  inserts.reverse();
  return { moves, inserts };
}
