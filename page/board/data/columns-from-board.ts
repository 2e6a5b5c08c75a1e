// Each column's first page taken from the board answer, which carries it: the
// columns then draw their tiles with the board, without asking the service
// again for the page it has just sent. A column still holding the local
// database's copy, or nothing, takes the answer's page; one the service has
// already answered keeps its own.
import type { QueryClient, QueryKey } from "@tanstack/react-query";
import { boardColumnEntries, columnCardPage } from "./board-api";
import { BOARD_PAGE_SIZE, type BoardPipeline, type BoardView, type ColumnCardPage, type ColumnPages, type EnvironmentBoard } from "./board-types";
import { columnQueryKey } from "./query-keys";
import { canSeedLocally } from "./seed-rule";

const pageOfColumn = (column: BoardPipeline): ColumnCardPage =>
  columnCardPage(boardColumnEntries(column), Array.isArray(column.cards) ? undefined : column.cards, 1);

/** Whether `key` holds nothing or only the local database's copy (stamped at 0, see board-seeding). */
export const holdsNoServiceData = (client: QueryClient, key: QueryKey) => (client.getQueryState(key)?.dataUpdatedAt ?? 0) === 0;

/**
 * Puts the first page of every column of `board` (the plain view's first board page, as the service answered
 * it at `updatedAt`) into that column's cache entry when it is empty or holds the local copy and no fetch of
 * its own is on its way.
 */
export function placeColumnPagesOfBoard(client: QueryClient, environmentId: number | string, view: BoardView, board: EnvironmentBoard, updatedAt: number): void {
  if (!canSeedLocally(view)) return;
  for (const column of board.pipelines) {
    if (column.id === undefined || column.id === null) continue;
    const key = columnQueryKey(environmentId, column.id as number | string, view, BOARD_PAGE_SIZE);
    if (!holdsNoServiceData(client, key) || client.isFetching({ queryKey: key, exact: true }) > 0) continue;
    client.setQueryData<ColumnPages>(key, { pages: [pageOfColumn(column)], pageParams: [1] }, { updatedAt });
  }
}

// the plain view's first board page on its way, by environment
const onTheWay = new Map<string, Promise<EnvironmentBoard | null>>();

/** Notes `answer`, the plain view's first board page of `environmentId`, while it is on its way. */
export function noteBoardOnItsWay(environmentId: number | string, answer: Promise<EnvironmentBoard | null>): void {
  const id = String(environmentId);
  const run = answer.catch(() => null);
  onTheWay.set(id, run);
  void run.then(() => {
    if (onTheWay.get(id) === run) onTheWay.delete(id);
  });
}

/**
 * For the first fetch of a column's first page in the plain view, over the local copy or nothing: the page
 * from the board answer on its way, once it is in. Undefined when no board answer is on its way, it failed
 * or it does not carry the column: the column asks for its page itself.
 */
export async function columnPageOfBoardOnItsWay(client: QueryClient, key: QueryKey, environmentId: number | string, columnId: number | string): Promise<ColumnCardPage | undefined> {
  const run = onTheWay.get(String(environmentId));
  if (!run || !holdsNoServiceData(client, key)) return undefined;
  const column = (await run)?.pipelines.find((c) => String(c.id) === String(columnId));
  return column ? pageOfColumn(column) : undefined;
}
