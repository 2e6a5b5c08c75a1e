import type { Db } from "../db/database.js";

/** A text for LIKE, its wildcards taken literally. */
export const likePattern = (text: string) => `%${text.replace(/[\\%_]/g, (ch) => `\\${ch}`)}%`;

export interface PageRequest {
  page: number;
  perPage: number;
}

export interface PagedAnswer<T> {
  data: T[];
  current_page: number;
  last_page: number;
  per_page: number;
  total: number;
}

export interface ListQuery {
  /** a WITH clause the rest reads from */
  with?: string;
  select: string;
  /** the FROM and WHERE part, shared by the count and the page */
  from: string;
  order: string;
}

/** One page of a filtered list, with the count of the whole of it. */
export function pageOf<T>(db: Db, query: ListQuery, args: unknown[], { page, perPage }: PageRequest): PagedAnswer<T> {
  const prefix = query.with ?? "";
  const total = db.prepare(`${prefix} SELECT COUNT(*) ${query.from}`).pluck().get(...args) as number;
  const data = db
    .prepare(`${prefix} SELECT ${query.select} ${query.from} ORDER BY ${query.order} LIMIT ? OFFSET ?`)
    .all(...args, perPage, (page - 1) * perPage) as T[];
  return { data, current_page: page, last_page: Math.max(1, Math.ceil(total / perPage)), per_page: perPage, total };
}
