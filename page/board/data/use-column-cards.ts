// The cards of one column, page by page.
import { apiErrorStatus } from "../../core/api";
import { useInfiniteQuery, useQueryClient, type InfiniteData, type QueryKey } from "@tanstack/react-query";
import { useEffect, useRef, useState } from "react";
import { BOARD_PAGE_SIZE, type BoardCardEntry, type BoardView, type ColumnCardPage } from "./board-types";
import { fetchColumnCardsPage } from "./board-api";
import { columnQueryKey } from "./query-keys";
import { withFirstPage } from "./first-page-update";
import { columnPageOfBoardOnItsWay } from "./columns-from-board";
import { useColumnLocalSeed } from "./use-board-seed";
import { listOpenActions } from "../../outbox";
import { overlayColumnPage } from "./open-actions";
import { canSeedLocally } from "./seed-rule";
import { BOARD_STALE_MS, sentView } from "./use-environment-board";

const NO_RETRY = new Set([400, 403, 404, 422]);

/** No retry after a refusal the service would repeat; one retry after anything else. */
export const retryColumnPage = (failures: number, error: unknown) => !NO_RETRY.has(apiErrorStatus(error) ?? 0) && failures < 1;

/** Whether cards handed by a caller may serve as a column's first page: at least one card, or a total of 0. */
export const canUseInitialCards = (cards: number, total: number | null | undefined) => cards >= 1 || total === 0;

export interface ColumnCardsOptions {
  environmentId: number | string | null | undefined;
  pipelineId: number | string | null | undefined;
  view?: BoardView;
  perPage?: number;
  enabled?: boolean;
  /** Cards the caller already holds (the list view passes the board answer's). */
  initialCards?: BoardCardEntry[];
  initialTotal?: number;
  initialCursor?: string | null;
  initialHasMore?: boolean;
}

/** The one page built from a caller's cards. */
export function initialColumnPage(options: ColumnCardsOptions, perPage: number): ColumnCardPage {
  const cards = options.initialCards ?? [];
  const total = options.initialTotal ?? cards.length;
  return {
    cards,
    currentPage: 1,
    lastPage: Math.ceil(total / perPage),
    total,
    nextCursor: options.initialCursor ?? null,
    hasMore: options.initialHasMore ?? (options.initialTotal !== undefined && cards.length < options.initialTotal),
  };
}

export function useColumnCards(options: ColumnCardsOptions) {
  const client = useQueryClient();
  const perPage = options.perPage ?? BOARD_PAGE_SIZE;
  const view = sentView(options.view ?? {});
  const key: QueryKey = columnQueryKey(options.environmentId, options.pipelineId ?? "", view, perPage);
  const hasInitial = options.initialCards !== undefined;
  const [setUpAt] = useState(() => Date.now());
  const initial = hasInitial ? initialColumnPage(options, perPage) : undefined;
  useColumnLocalSeed(key, options.pipelineId, options.environmentId, view, hasInitial);

  // a new view (or a first mount) overwrites the cache with the initial page; new initial cards under the
  // same view replace only its first page, so the pages loaded past it stay
  const initialText = initial ? JSON.stringify(initial) : undefined;
  const keyText = JSON.stringify(key);
  const appliedKey = useRef<string | null>(null);
  useEffect(() => {
    if (!initialText) return;
    const page = JSON.parse(initialText) as ColumnCardPage;
    const sameView = appliedKey.current === keyText;
    appliedKey.current = keyText;
    client.setQueryData<InfiniteData<ColumnCardPage, number>>(
      JSON.parse(keyText) as QueryKey,
      (held) => (sameView ? withFirstPage(held, page) : { pages: [page], pageParams: [1] }),
      { updatedAt: setUpAt },
    );
  }, [client, initialText, keyText, setUpAt]);

  const on = options.environmentId !== null && options.environmentId !== undefined && options.environmentId !== "";
  const column = options.pipelineId !== null && options.pipelineId !== undefined && options.pipelineId !== "";
  return useInfiniteQuery({
    queryKey: key,
    queryFn: async ({ pageParam }) => {
      // the board answer on its way carries the plain view's first page, open actions laid over it
      const fromBoard =
        pageParam === 1 && perPage === BOARD_PAGE_SIZE && canSeedLocally(view)
          ? await columnPageOfBoardOnItsWay(client, key, options.environmentId!, options.pipelineId!)
          : undefined;
      if (fromBoard) return fromBoard;
      return overlayColumnPage(options.pipelineId, await fetchColumnCardsPage(options.environmentId, options.pipelineId!, view, pageParam, perPage), {
        actions: await listOpenActions(),
        plainView: canSeedLocally(view),
      });
    },
    initialPageParam: 1,
    getNextPageParam: (last: ColumnCardPage) => (last.hasMore ? last.currentPage + 1 : undefined),
    staleTime: BOARD_STALE_MS,
    refetchOnWindowFocus: false,
    refetchOnReconnect: false,
    retry: retryColumnPage,
    enabled: on && column && (options.enabled ?? true),
    ...(initial ? { initialData: { pages: [initial], pageParams: [1] }, initialDataUpdatedAt: setUpAt } : {}),
  });
}
