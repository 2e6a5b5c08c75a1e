// The card's comment list in the query cache: a comment is one entry, known by
// its service id or by the uuid the page made for it.

type Entry = Record<string, unknown>;

const sameComment = (a: Entry, b: Entry) =>
  (a.id !== undefined && a.id !== null && String(a.id) === String(b.id)) || (typeof a.uuid === "string" && a.uuid !== "" && a.uuid === b.uuid);

/** The list with the comment added at its end, or merged into its copy when the list has it already. */
export function mergeComment(list: unknown, comment: Entry): unknown[] {
  const current = Array.isArray(list) ? (list as Entry[]) : [];
  const at = current.findIndex((c) => sameComment(c, comment));
  if (at === -1) return [...current, comment];
  return current.map((c, i) => (i === at ? { ...c, ...comment } : c));
}

/** The list without the comment; the same list when it was not there. */
export function withoutComment(list: unknown, commentId: number): { list: unknown; removed: boolean } {
  if (!Array.isArray(list)) return { list, removed: false };
  const next = (list as Entry[]).filter((c) => String(c.id) !== String(commentId));
  return next.length === list.length ? { list, removed: false } : { list: next, removed: true };
}

/** A count as the service sent it, or none. */
export function serviceCount(answer: unknown): number | undefined {
  const value = (answer as { comments_count?: unknown } | null | undefined)?.comments_count;
  return typeof value === "number" && Number.isFinite(value) && value >= 0 ? value : undefined;
}
