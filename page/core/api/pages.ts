/** A numbered page of a list; pages start at 1. */
export interface PagedList<T> {
  data: T[];
  current_page: number;
  last_page: number;
  total?: number;
  per_page?: number;
}

/** A page of a list read by cursor. */
export interface CursorPage<T> {
  data: T[];
  next_cursor?: string | null;
  has_more: boolean;
}

export function nextPageNumber(page: Pick<PagedList<unknown>, "current_page" | "last_page">): number | undefined {
  return page.current_page < page.last_page ? page.current_page + 1 : undefined;
}

export function nextCursor(page: Pick<CursorPage<unknown>, "next_cursor" | "has_more">): string | undefined {
  return page.has_more && typeof page.next_cursor === "string" && page.next_cursor !== ""
    ? page.next_cursor
    : undefined;
}
