// The board data's tools on the debug handle: load and seed an environment's
// plain board and a column through the same functions the views use, and read
// what the cache then holds.
import type { QueryClient } from "@tanstack/react-query";
import { BOARD_PAGE_SIZE, type BoardView, type ColumnCardPage } from "./board-types";
import { fetchColumnCardsPage, fetchEnvironmentBoard } from "./board-api";
import { seedBoardFromLocal, seedColumnFromLocal } from "./board-seeding";
import { boardQueryKey, columnQueryKey } from "./query-keys";
import { BOARD_STALE_MS } from "./use-environment-board";

/** The board's default view: custom order. */
const PLAIN: BoardView = { order: "asc", sortBy: "sort" };

export function boardDebugTools(client: QueryClient) {
  return {
    loadBoard: (environmentId: number) =>
      client.fetchQuery({ queryKey: boardQueryKey(environmentId, PLAIN), queryFn: () => fetchEnvironmentBoard(environmentId, PLAIN), staleTime: BOARD_STALE_MS }),
    /** Every page of a column, up to `pages`. */
    loadColumn: (environmentId: number, columnId: number, pages = 100) =>
      client.fetchInfiniteQuery({
        queryKey: columnQueryKey(environmentId, columnId, PLAIN),
        queryFn: ({ pageParam }) => fetchColumnCardsPage(environmentId, columnId, PLAIN, pageParam, BOARD_PAGE_SIZE),
        initialPageParam: 1,
        getNextPageParam: (last: ColumnCardPage) => (last.hasMore ? last.currentPage + 1 : undefined),
        pages,
      }),
    seedBoard: (environmentId: number) =>
      seedBoardFromLocal({ client }, { key: boardQueryKey(environmentId, PLAIN), target: environmentId, view: PLAIN }),
    seedColumn: (environmentId: number, columnId: number) =>
      seedColumnFromLocal({ client }, { key: columnQueryKey(environmentId, columnId, PLAIN), target: columnId, environmentId, view: PLAIN }),
    board: (environmentId: number) => client.getQueryData(boardQueryKey(environmentId, PLAIN)),
    column: (environmentId: number, columnId: number) => client.getQueryData(columnQueryKey(environmentId, columnId, PLAIN)),
  };
}
