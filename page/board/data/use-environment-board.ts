// The board answer of an environment: every column with its first card page.
import { useQuery, useQueryClient, type QueryClient, type QueryKey } from "@tanstack/react-query";
import type { BoardView, EnvironmentBoard } from "./board-types";
import { boardQueryKey, keyOrder, keySort } from "./query-keys";
import { useBoardLocalSeed } from "./use-board-seed";
import { noteBoardOnItsWay, placeColumnPagesOfBoard } from "./columns-from-board";
import { canSeedLocally } from "./seed-rule";
import { placeEarlyBoard, takeHandedBoard } from "./early-board-fetch";
import { fetchShownBoard } from "./shown-board";

export const BOARD_STALE_MS = 2 * 60 * 1000;

export interface EnvironmentBoardOptions<T = EnvironmentBoard> {
  /** Only when the caller wants one; the kanban board asks for none. */
  page?: number;
  staleTime?: number;
  refetchOnWindowFocus?: boolean;
  refetchOnMount?: boolean | "always";
  enabled?: boolean;
  /** What the caller reads of the answer: it redraws only when that changes. */
  select?: (board: EnvironmentBoard) => T;
}

/** The view as the service receives it: order and sort field filled in as the key holds them. */
export const sentView = (view: BoardView): BoardView => ({ ...view, order: keyOrder(view), sortBy: keySort(view) });

function boardQuery<T>(client: QueryClient, environmentId: number | string | null | undefined, sent: BoardView, options: EnvironmentBoardOptions<T>) {
  const queryKey = boardQueryKey(environmentId ?? "", sent, options.page ?? 1) as QueryKey;
  return {
    queryKey,
    queryFn: async () => {
      const handed = takeHandedBoard(queryKey);
      const answer = (async () => (await handed) ?? fetchShownBoard(environmentId!, sent, options.page))();
      // the plain view's first page carries each column's first page
      const columnPages = (options.page ?? 1) === 1 && canSeedLocally(sent);
      if (columnPages) noteBoardOnItsWay(environmentId!, answer);
      const board = await answer;
      if (columnPages) placeColumnPagesOfBoard(client, environmentId!, sent, board, Date.now());
      return board;
    },
    staleTime: options.staleTime ?? BOARD_STALE_MS,
    refetchOnWindowFocus: options.refetchOnWindowFocus ?? false,
    ...(options.refetchOnMount !== undefined ? { refetchOnMount: options.refetchOnMount } : {}),
    enabled: environmentId !== null && environmentId !== undefined && environmentId !== "" && (options.enabled ?? true),
    // a new view of the same environment keeps the last board shown; another environment's never shows
    placeholderData: (previous: EnvironmentBoard | undefined, previousQuery: { queryKey: QueryKey } | undefined) =>
      previousQuery && String(previousQuery.queryKey[1]) === String(environmentId) ? previous : undefined,
    ...(options.select ? { select: options.select } : {}),
  };
}

export function useEnvironmentBoard<T = EnvironmentBoard>(
  environmentId: number | string | null | undefined,
  view: BoardView = {},
  options: EnvironmentBoardOptions<T> = {},
) {
  const client = useQueryClient();
  const sent = sentView(view);
  const query = boardQuery(client, environmentId, sent, options);
  // the answer asked for as the page loaded (once, in the first board's first render) comes before the local database's copy
  placeEarlyBoard(client, query.queryKey, environmentId, sent, options.page);
  useBoardLocalSeed(query.queryKey, environmentId, sent);
  return useQuery<EnvironmentBoard, Error, T>(query);
}

/**
 * The answer `useEnvironmentBoard` reads and seeds, for another reader of the
 * same board and view below it; fetching is left to that one.
 */
export function useSharedEnvironmentBoard(environmentId: number | string | null | undefined, view: BoardView = {}) {
  return useQuery<EnvironmentBoard>(boardQuery(useQueryClient(), environmentId, sentView(view), { refetchOnMount: false }));
}
