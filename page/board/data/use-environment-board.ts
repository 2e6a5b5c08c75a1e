// The board answer of an environment: every column with its first card page.
import { useQuery, type QueryKey } from "@tanstack/react-query";
import type { BoardView, EnvironmentBoard } from "./board-types";
import { fetchEnvironmentBoard } from "./board-api";
import { boardQueryKey, keyOrder, keySort } from "./query-keys";
import { useBoardLocalSeed } from "./use-board-seed";
import { listOpenActions } from "../../outbox";
import { overlayBoard } from "./open-actions";
import { canSeedLocally } from "./seed-rule";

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

function boardQuery<T>(environmentId: number | string | null | undefined, sent: BoardView, options: EnvironmentBoardOptions<T>) {
  return {
    queryKey: boardQueryKey(environmentId ?? "", sent, options.page ?? 1) as QueryKey,
    // changes still waiting in the outbox stay on show over an answer computed before they arrive
    queryFn: async () => overlayBoard(await fetchEnvironmentBoard(environmentId!, sent, options.page), { actions: await listOpenActions(), plainView: canSeedLocally(sent) }),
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
  const sent = sentView(view);
  const query = boardQuery(environmentId, sent, options);
  useBoardLocalSeed(query.queryKey, environmentId, sent);
  return useQuery<EnvironmentBoard, Error, T>(query);
}

/**
 * The answer `useEnvironmentBoard` reads and seeds, for another reader of the
 * same board and view below it; fetching is left to that one.
 */
export function useSharedEnvironmentBoard(environmentId: number | string | null | undefined, view: BoardView = {}) {
  return useQuery<EnvironmentBoard>(boardQuery(environmentId, sentView(view), { refetchOnMount: false }));
}
