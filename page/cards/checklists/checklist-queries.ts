// The checklist lists of one parent, under ["checklist", parent id], always
// read by priority.
import { keepPreviousData, useInfiniteQuery, type QueryKey } from "@tanstack/react-query";
import { fetchChecklist } from "../card-api";
import { keepRowsBeingCreated, pageOf, type ChildPage, type ChildPages, type ChildScreen } from "../child-rows";

export const checklistKey = {
  parent: (parentId: number): QueryKey => ["checklist", parentId],
  list: (parentId: number, screen: ChildScreen, search: string): QueryKey => ["checklist", parentId, screen, search, "asc"],
};

export function useChecklistPages(parentId: number, screen: ChildScreen, search: string, enabled: boolean) {
  return useInfiniteQuery<ChildPage, Error, ChildPages, QueryKey, number>({
    queryKey: checklistKey.list(parentId, screen, search),
    initialPageParam: 1,
    queryFn: async ({ pageParam, client, queryKey }) => {
      try {
        const answer = await fetchChecklist(parentId, { page: pageParam, step: screen, search, sortPriority: "asc" });
        const cached = client.getQueryData<ChildPages>(queryKey)?.pages[pageParam - 1];
        return keepRowsBeingCreated(pageOf(answer.checklist, answer.total), cached);
      } catch {
        // not shown: the tab then lists nothing
        throw new Error("Erro ao buscar subtarefas");
      }
    },
    getNextPageParam: (last) => last.nextPage,
    staleTime: 5 * 60_000,
    placeholderData: keepPreviousData,
    enabled,
  });
}
