// The card's comment list in the query cache: pages as the service sent them,
// the newest first, each with the cursor of the next older one. A comment is
// one entry, known by its service id or by the uuid the page made for it; the
// view reads the pages as one list without repeats.
import type { InfiniteData } from "@tanstack/react-query";

type Entry = Record<string, unknown>;

/** How many comments a page holds (the card details read brings the first page). */
export const COMMENT_PAGE_SIZE = 20;

export interface CommentPage {
  data: unknown[];
  /** Where the next older page starts; null when this page reaches the first comment. */
  next_cursor: string | null;
  comments_count?: number;
}

export type CommentPages = InfiniteData<CommentPage, string | null>;

const asEntry = (v: unknown): Entry => (v !== null && typeof v === "object" ? (v as Entry) : {});
const idOf = (c: Entry) => c.id ?? c.comment_id;

const sameComment = (a: Entry, b: Entry) => {
  const id = idOf(a);
  return (id !== undefined && id !== null && String(id) === String(idOf(b))) || (typeof a.uuid === "string" && a.uuid !== "" && a.uuid === b.uuid);
};

const isPages = (cache: unknown): cache is CommentPages => Array.isArray((cache as CommentPages | undefined)?.pages);

const withPages = (cache: CommentPages, pages: CommentPage[]): CommentPages => ({ ...cache, pages });

/** Whether any cached page holds the comment. */
export function hasComment(cache: unknown, comment: Entry): boolean {
  return isPages(cache) && cache.pages.some((p) => p.data.some((c) => sameComment(asEntry(c), comment)));
}

/**
 * The pages with the comment merged into its copy, or added to the newest
 * page when no page has it. Nothing is cached yet: left so, the first read
 * brings it.
 */
export function mergeComment(cache: unknown, comment: Entry): { cache: unknown; added: boolean } {
  if (!isPages(cache) || cache.pages.length === 0) return { cache, added: false };
  if (hasComment(cache, comment)) {
    const pages = cache.pages.map((p) => ({ ...p, data: p.data.map((c) => (sameComment(asEntry(c), comment) ? { ...asEntry(c), ...comment } : c)) }));
    return { cache: withPages(cache, pages), added: false };
  }
  const [newest, ...older] = cache.pages as [CommentPage, ...CommentPage[]];
  return { cache: withPages(cache, [{ ...newest, data: [...newest.data, comment] }, ...older]), added: true };
}

/** The pages without the comment; the same cache when no page had it. */
export function withoutComment(cache: unknown, commentId: number | string): { cache: unknown; removed: boolean } {
  if (!isPages(cache)) return { cache, removed: false };
  let removed = false;
  const pages = cache.pages.map((p) => {
    const data = p.data.filter((c) => String(idOf(asEntry(c))) !== String(commentId));
    if (data.length === p.data.length) return p;
    removed = true;
    return { ...p, data };
  });
  return removed ? { cache: withPages(cache, pages), removed } : { cache, removed };
}

/**
 * The cache after a read of the newest comments elsewhere (the card details):
 * a first page when nothing is cached, else those comments merged into the
 * newest page, the older pages and their cursors kept as they were (they start
 * before what they start before, whatever came since).
 */
export function seedNewestComments(cache: unknown, comments: unknown[], nextCursor: string | null): CommentPages {
  if (!isPages(cache) || cache.pages.length === 0) return { pages: [{ data: comments, next_cursor: nextCursor }], pageParams: [null] };
  let next: unknown = cache;
  for (const c of comments) next = mergeComment(next, asEntry(c)).cache;
  return next as CommentPages;
}

/** Every cached comment once, in page order. */
export function flattenComments(cache: CommentPages | undefined): unknown[] {
  if (!cache) return [];
  const out: Entry[] = [];
  for (const page of [...cache.pages].reverse()) {
    for (const c of page.data) {
      const entry = asEntry(c);
      if (!out.some((o) => sameComment(o, entry))) out.push(entry);
    }
  }
  return out;
}

/** A count as the service sent it, or none. */
export function serviceCount(answer: unknown): number | undefined {
  const value = (answer as { comments_count?: unknown } | null | undefined)?.comments_count;
  return typeof value === "number" && Number.isFinite(value) && value >= 0 ? value : undefined;
}
