// The records of the board views: an environment's columns with their first
// card page, and the pages of one column.
import type { Pipeline } from "../../environments";

/** Cards per page of the board answer and of every column page. */
export const BOARD_PAGE_SIZE = 8;

/** One card placed in a column: the link fields with the card under `card`. */
export interface BoardCardEntry {
  card_pivot_id: number | string;
  card_id: number | string;
  pipeline_id: number | string | null;
  environment_id?: number | string | null;
  default_environment?: number | null;
  sort_card?: number;
  client_key?: string | number;
  card: Record<string, unknown>;
  [field: string]: unknown;
}

/** The page form a board column carries its cards in. */
export interface PagedList<T> {
  data: T[];
  per_page?: number;
  total?: number;
  current_page?: number;
  last_page?: number;
  /** The cursor form; accepted, never asked for. */
  next_cursor?: string | null;
  has_more?: boolean;
}

/** A column of the board answer. */
export type BoardPipeline = Pipeline & {
  cards?: PagedList<BoardCardEntry>;
  cards_count?: number;
  total_cards?: number;
  current_page?: number;
  last_page?: number;
};

/** The board answer of an environment; filled from the local database it is {environment_id, pipelines}. */
export interface EnvironmentBoard {
  environment_id?: number | string;
  pipelines: BoardPipeline[];
  [field: string]: unknown;
}

/** One cached page of a column. */
export interface ColumnCardPage {
  cards: BoardCardEntry[];
  currentPage: number;
  /** null in cursor mode. */
  lastPage: number | null;
  total: number;
  /** Always null: the cursor mode is off. */
  nextCursor: string | null;
  hasMore: boolean;
}

/** A column's cached page set. */
export interface ColumnPages {
  pages: ColumnCardPage[];
  pageParams: number[];
}

export type SortOrder = "asc" | "desc";
export type SortField = "sort" | "created_at";

/** The filter record of a view (tags, responsible, priority, custom fields …), sent as the view form below. */
export type CardFilters = Record<string, unknown>;

/** What a board view shows: its search, order and filters, and the due-date range. */
export interface BoardView {
  search?: string;
  order?: SortOrder;
  sortBy?: SortField;
  filters?: CardFilters | null;
  /** Due-date bounds: a date or "yyyy-MM-dd" text. */
  from?: Date | string | null;
  to?: Date | string | null;
}
