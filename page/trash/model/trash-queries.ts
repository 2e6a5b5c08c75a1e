// The trash's list, count and mutation hooks of the current company.
import { infiniteQueryOptions, useInfiniteQuery, useMutation, usePrefetchInfiniteQuery, useQuery, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { nextPageNumber } from "../../core/api";
import { useEnterpriseContext } from "../../companies";
import { deleteTrashItems, fetchTrashList, normaliseTrashParams, restoreTrashItems, restoreTrashNotes, type TrashAnswer, type TrashListParams } from "./trash-api";
import { trashCountsKey, trashListKey, trashQueryKey } from "./trash-keys";
import { countOf, TRASH_LIST_TYPES, type TrashCounts, type TrashItemType, type TrashListType, type TrashPage } from "./trash-records";

function useCompanyUuid(): string | undefined {
  return useEnterpriseContext().enterprise?.uuid;
}

function trashListOptions(companyUuid: string | undefined, type: TrashListType, params: TrashListParams) {
  const normal = normaliseTrashParams(params);
  return infiniteQueryOptions({
    queryKey: trashListKey(companyUuid, type, normal),
    queryFn: ({ pageParam, signal }) => fetchTrashList(type, { ...normal, page: pageParam }, signal),
    initialPageParam: 1,
    getNextPageParam: (last: TrashPage) => nextPageNumber(last),
    // the page asked for ahead is not asked again when the list is shown
    staleTime: 2_000,
  });
}

/** Asks for a list's first page ahead of its screen (a press on the trash's link). */
export function prefetchTrashList(client: QueryClient, companyUuid: string, type: TrashListType, params: TrashListParams): void {
  void client.prefetchInfiniteQuery(trashListOptions(companyUuid, type, params));
}

export function useTrashList(type: TrashListType, params: TrashListParams = {}) {
  const options = trashListOptions(useCompanyUuid(), type, params);
  // asked for while the list renders, not once it is shown
  usePrefetchInfiniteQuery(options);
  return useInfiniteQuery(options);
}

/**
 * The four counts: the cards answer usually carries all of them; the lists
 * it leaves out are asked for themselves, together.
 */
export async function fetchTrashCounts(): Promise<Record<TrashListType, number>> {
  const probe = { page: 1, per_page: 1 };
  const first = await fetchTrashList("cards", probe);
  const counts: TrashCounts = { ...first.counts, cards: countOf(first, "cards") ?? 0 };
  const missing = TRASH_LIST_TYPES.filter((type) => counts[type] === undefined);
  const answers = await Promise.all(missing.map((type) => fetchTrashList(type, probe)));
  missing.forEach((type, i) => (counts[type] = countOf(answers[i]!, type) ?? 0));
  return { cards: counts.cards ?? 0, pipelines: counts.pipelines ?? 0, environments: counts.environments ?? 0, notes: counts.notes ?? 0 };
}

export function useTrashCounts() {
  const companyUuid = useCompanyUuid();
  return useQuery({ queryKey: trashCountsKey(companyUuid), queryFn: fetchTrashCounts, enabled: Boolean(companyUuid) });
}

export interface TrashItems {
  itemType: TrashItemType;
  items: number[];
}

/** Card caches that show what a card or column restore brings back. */
const CARD_FAMILIES = ["environment-board", "pipelines-cards", "pipeline-cards-by-column", "cardHistory", "dashboard-info", "cardDataV2", "pipelines-list", "viewsPipelines"];
const ENVIRONMENT_FAMILIES = ["folders", "environments"];

function refreshAfterRestore(client: QueryClient, companyUuid: string | undefined, itemType: TrashItemType): void {
  void client.invalidateQueries({ queryKey: trashQueryKey(companyUuid) });
  const families = itemType === "card" || itemType === "pipeline" ? CARD_FAMILIES : itemType === "environment" ? ENVIRONMENT_FAMILIES : [];
  for (const family of families) void client.invalidateQueries({ queryKey: [family] });
}

export function useRestoreTrashItems() {
  const client = useQueryClient();
  const companyUuid = useCompanyUuid();
  return useMutation<TrashAnswer, unknown, TrashItems>({
    mutationFn: ({ itemType, items }) => (itemType === "note" ? restoreTrashNotes(items) : restoreTrashItems(itemType, items)),
    onSuccess: (_answer, { itemType }) => refreshAfterRestore(client, companyUuid, itemType),
    // not an outbox action: a restore needs the service's answer
    networkMode: "online",
  });
}

export function useDeleteTrashForever() {
  const client = useQueryClient();
  const companyUuid = useCompanyUuid();
  return useMutation<TrashAnswer, unknown, TrashItems>({
    mutationFn: ({ itemType, items }) => deleteTrashItems(itemType, items),
    onSuccess: () => void client.invalidateQueries({ queryKey: trashQueryKey(companyUuid) }),
    networkMode: "online",
  });
}
