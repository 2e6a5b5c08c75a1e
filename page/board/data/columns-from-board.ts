// Each column's first page taken from the early board answer, which carries it: the
// columns then draw their tiles with the board, without asking the service
// again for the page it has just sent.
import type { QueryClient } from "@tanstack/react-query";
import { boardColumnEntries, columnCardPage } from "./board-api";
import { BOARD_PAGE_SIZE, type BoardView, type ColumnPages, type EnvironmentBoard } from "./board-types";
import { columnQueryKey } from "./query-keys";
import { canSeedLocally } from "./seed-rule";

/**
 * Puts the first page of every column of `board` (the plain view's first board page, as the service answered
 * it at `updatedAt`) into that column's empty cache entry. A column already cached keeps what it holds.
 */
export function placeColumnPagesOfBoard(client: QueryClient, environmentId: number | string, view: BoardView, board: EnvironmentBoard, updatedAt: number): void {
  if (!canSeedLocally(view)) return;
  for (const column of board.pipelines) {
    if (column.id === undefined || column.id === null) continue;
    const key = columnQueryKey(environmentId, column.id as number | string, view, BOARD_PAGE_SIZE);
    if (client.getQueryData(key) !== undefined) continue;
    const page = columnCardPage(boardColumnEntries(column), Array.isArray(column.cards) ? undefined : column.cards, 1);
    client.setQueryData<ColumnPages>(key, { pages: [page], pageParams: [1] }, { updatedAt });
  }
}
