// The board reads of the service: an environment's board answer and the pages
// of one column, each written into the local database as it arrives.
import { z } from "zod";
import { apiClient } from "../../core/api";
import { parsePipelines } from "../../environments";
import { BOARD_PAGE_SIZE, type BoardCardEntry, type BoardPipeline, type BoardView, type ColumnCardPage, type EnvironmentBoard } from "./board-types";
import { keyOrder, keySort } from "./query-keys";
import { toBoardViewFilters, toColumnViewFilters } from "./view-filters";
import { writeLocalCards, writeLocalColumns } from "./local-board";
import { canSeedLocally } from "./seed-rule";

const seg = (value: string | number) => encodeURIComponent(String(value));
const count = z.number().int().nonnegative();

const columnAnswerSchema = z.looseObject({
  card_pivot: z
    .looseObject({
      data: z.array(z.unknown()).catch([]),
      total: count.optional().catch(undefined),
      current_page: count.optional().catch(undefined),
      last_page: count.optional().catch(undefined),
    })
    .optional()
    .catch(undefined),
});

/** The column's first card page as a board column carries it (list or page form). */
export function boardColumnEntries(column: BoardPipeline): BoardCardEntry[] {
  const cards = column.cards as unknown;
  if (Array.isArray(cards)) return cards as BoardCardEntry[];
  const data = (cards as { data?: unknown } | undefined)?.data;
  return Array.isArray(data) ? (data as BoardCardEntry[]) : [];
}

/** The counts a paged answer of a column's cards may carry. */
interface PageCounts {
  total?: number;
  current_page?: number;
  last_page?: number;
}

/** A column's page of `cards` from the counts its answer carried; `asked` is the page asked for. */
export function columnCardPage(cards: BoardCardEntry[], counts: PageCounts | undefined, asked: number): ColumnCardPage {
  const currentPage = counts?.current_page ?? asked;
  const lastPage = counts?.last_page ?? 1;
  return { cards, currentPage, lastPage, total: counts?.total ?? cards.length, nextCursor: null, hasMore: currentPage < lastPage };
}

/** A column without the card page and counts of the view it was read in. */
function withoutCardPage(column: BoardPipeline): BoardPipeline {
  const copy = { ...column };
  for (const field of ["cards", "cards_count", "total_cards", "current_page", "last_page"] as const) delete copy[field];
  return copy;
}

/** GET /environment/{id}/board; its columns and their first pages go to the local database. */
export async function fetchEnvironmentBoard(environmentId: number | string, view: BoardView = {}, page?: number): Promise<EnvironmentBoard> {
  const { search, filters } = toBoardViewFilters(view);
  const params: Record<string, unknown> = { per_page: BOARD_PAGE_SIZE, order: keyOrder(view), sort_by: keySort(view), search, filters };
  if (page !== undefined) params.page = page;
  const body = (await apiClient.get(`/environment/${seg(environmentId)}/board`, { params, firstScreen: true })).data as Record<string, unknown> | null;
  const pipelines = parsePipelines(body?.pipelines) as BoardPipeline[];
  // a stored column keeps the first page of the plain view, the one the local board shows
  const plainFirstPage = canSeedLocally(view) && (page ?? 1) === 1;
  writeLocalColumns(environmentId, plainFirstPage ? pipelines : pipelines.map(withoutCardPage));
  for (const column of pipelines) writeLocalCards(column.id, environmentId, boardColumnEntries(column));
  return { ...(body ?? {}), pipelines };
}

/** One page (from 1) of a column; its cards and links go to the local database. */
export async function fetchColumnCardsPage(
  environmentId: number | string | null | undefined,
  pipelineId: number | string,
  view: BoardView,
  pageParam: unknown,
  perPage = BOARD_PAGE_SIZE,
): Promise<ColumnCardPage> {
  const page = typeof pageParam === "number" && pageParam > 0 ? pageParam : 1;
  const params = {
    nextPage: page,
    per_page: perPage,
    search: view.search ?? "",
    order: keyOrder(view),
    sortBy: keySort(view),
    filters: toColumnViewFilters(view),
  };
  const body = columnAnswerSchema.parse((await apiClient.get(`/pipeline/cards/${seg(pipelineId)}`, { params, firstScreen: true })).data ?? {});
  const cards = (body.card_pivot?.data ?? []) as BoardCardEntry[];
  writeLocalCards(pipelineId, environmentId, cards);
  return columnCardPage(cards, body.card_pivot, page);
}
