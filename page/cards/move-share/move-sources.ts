// What the move dialog lists: the company's cards by title, and an environment's columns.
import { useInfiniteQuery, useQuery } from "@tanstack/react-query";
import { useDebounce } from "../../core/hooks";
import { fetchPipelinesListQuery } from "../../environments";
import { fetchAllCards } from "../card-api";
import type { ColumnOption } from "./move-targets";

/** The company's cards whose title holds the typed text (500 ms after the last key), page after page. */
export function useAllCardsSearch(companyId: number | undefined, text: string, enabled: boolean) {
  const search = useDebounce(text.trim(), 500);
  return useInfiniteQuery({
    queryKey: ["all-cards", companyId, search],
    queryFn: async ({ pageParam }) => (await fetchAllCards(Number(companyId), search, pageParam)).card,
    initialPageParam: 1,
    getNextPageParam: (last) => (last.next_page_url ? (last.current_page ?? 1) + 1 : undefined),
    enabled: enabled && companyId !== undefined,
  });
}

/** An environment's columns in board order (the `pipelines-list` query of the environment). */
export function useEnvironmentColumns(environmentId: number | null) {
  return useQuery({
    ...fetchPipelinesListQuery(environmentId),
    select: (pipelines): ColumnOption[] =>
      pipelines
        .filter((p) => Number.isFinite(Number(p.id)))
        .map((p) => ({ id: Number(p.id), name: p.name, color: p.color ?? null, photo: p.photo ? p.photo : null })),
  });
}
