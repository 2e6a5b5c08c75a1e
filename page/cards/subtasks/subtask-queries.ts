// The subtask lists of one parent: one cached infinite list per screen,
// search and sort, all under ["subtask", parent id].
import { keepPreviousData, useInfiniteQuery, type QueryKey } from "@tanstack/react-query";
import type { ChildPage, ChildPages } from "../child-rows";
import { fetchSubtasks } from "../card-api";
import { keepRowsBeingCreated, pageOf, type ChildScreen } from "../child-rows";

export interface SubtaskSort {
  field: string;
  order: "asc" | "desc" | null;
}

export const DEFAULT_SORT: SubtaskSort = { field: "sort_card", order: null };

export const subtaskKey = {
  all: ["subtask"] as const,
  parent: (parentId: number): QueryKey => ["subtask", parentId],
  list: (parentId: number, screen: ChildScreen, search: string, sort: SubtaskSort): QueryKey => [
    "subtask",
    parentId,
    screen,
    search,
    sort.order ?? "none",
    sort.field,
    "",
    {},
  ],
};

export function useSubtaskPages(parentId: number, screen: ChildScreen, search: string, sort: SubtaskSort, enabled: boolean) {
  return useInfiniteQuery<ChildPage, Error, ChildPages, QueryKey, number>({
    queryKey: subtaskKey.list(parentId, screen, search, sort),
    initialPageParam: 1,
    queryFn: async ({ pageParam, client, queryKey }) => {
      const answer = await fetchSubtasks(parentId, { step: screen, search, page: pageParam, sortBy: sort.field, ...(sort.order ? { sort: sort.order } : {}) });
      const cached = client.getQueryData<ChildPages>(queryKey)?.pages[pageParam - 1];
      return keepRowsBeingCreated(pageOf(answer.subtasks, answer.total), cached);
    },
    getNextPageParam: (last) => last.nextPage,
    staleTime: 60_000,
    placeholderData: keepPreviousData,
    refetchOnWindowFocus: false,
    enabled,
  });
}
