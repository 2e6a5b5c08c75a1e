// What the move dialog lists: the company's cards by title, and an environment's columns.
import { useEffect, useState } from "react";
import { useInfiniteQuery, useQuery } from "@tanstack/react-query";
import { fetchAllCards, fetchEnvironmentPipelines } from "../card-api";
import type { ColumnOption } from "./move-targets";

function useDebounced<T>(value: T, ms: number): T {
  const [settled, setSettled] = useState(value);
  useEffect(() => {
    const timer = window.setTimeout(() => setSettled(value), ms);
    return () => window.clearTimeout(timer);
  }, [value, ms]);
  return settled;
}

/** The company's cards whose title holds the typed text (500 ms after the last key), page after page. */
export function useAllCardsSearch(companyId: number | undefined, text: string, enabled: boolean) {
  const search = useDebounced(text.trim(), 500);
  return useInfiniteQuery({
    queryKey: ["all-cards", companyId, search],
    queryFn: async ({ pageParam }) => (await fetchAllCards(Number(companyId), search, pageParam)).card,
    initialPageParam: 1,
    getNextPageParam: (last) => (last.next_page_url ? (last.current_page ?? 1) + 1 : undefined),
    enabled: enabled && companyId !== undefined,
  });
}

const num = (v: unknown) => (Number.isFinite(Number(v)) ? Number(v) : NaN);

/** An environment's columns in board order, from the places the user can move or share cards into. */
export function useEnvironmentColumns(environmentId: number | null) {
  return useQuery({
    queryKey: ["sharing"],
    queryFn: fetchEnvironmentPipelines,
    staleTime: 5 * 60_000,
    enabled: environmentId !== null,
    select: (environments): ColumnOption[] => {
      const env = environments.find((e) => num((e as { id?: unknown }).id) === environmentId) as { pipelines?: unknown[] } | undefined;
      return (env?.pipelines ?? []).flatMap((p) => {
        const c = p as { id?: unknown; name?: unknown; color?: unknown; photo?: unknown };
        const id = num(c.id);
        return Number.isFinite(id) ? [{ id, name: typeof c.name === "string" ? c.name : "", color: typeof c.color === "string" ? c.color : null, photo: typeof c.photo === "string" && c.photo ? c.photo : null }] : [];
      });
    },
  });
}
