// The calendar's reads and its one write: the per-day cards of the shown
// range, and a card's due date moved by a drop.
import { useQuery, useQueryClient, type QueryKey } from "@tanstack/react-query";
import { useCallback } from "react";
import { fetchCardsPerDay, useUpdateDueDateMutation, writeHeld } from "../../cards";
import type { PerDayParams } from "./calendar-view";
import { parsePerDay, type PerDayEntry } from "./calendar-events";

export const PER_DAY_FAMILY = "cards-per-day";

export interface PerDayRequest {
  companyUuid: string | undefined;
  environmentUuid: string | undefined;
  search: string;
  /** The due range (the shown one when no date filter starts) and the filters, as `perDayParams` gives them. */
  query: PerDayParams;
}

export const perDayKey = (r: PerDayRequest) =>
  [PER_DAY_FAMILY, r.companyUuid ?? "unknown-enterprise", r.environmentUuid ?? "unknown-environment", "due_date", r.search, r.query] as const;

export function useCardsPerDay(r: PerDayRequest) {
  const { from, to, filters } = r.query;
  return useQuery({
    queryKey: perDayKey(r),
    queryFn: async (): Promise<PerDayEntry[]> =>
      parsePerDay(await fetchCardsPerDay({ type: "due_date", ...(r.search ? { search: r.search } : {}), from, to, filters })),
    // until the grid reports its dates, only a date filter bounds the request
    enabled: Boolean(r.companyUuid && r.environmentUuid && (from || filters.created_from || filters.conclusion_from)),
  });
}

/**
 * Moves a card to another due date: the per-day copies first (so the tile
 * stays where it was dropped), then the due-date write, which patches every
 * other copy (the board's tile included) and goes through the outbox. The
 * copies go back when the write fails.
 */
export function useMoveDueDate() {
  const client = useQueryClient();
  const { mutateAsync } = useUpdateDueDateMutation();
  return useCallback(
    async (cardId: number, dueDate: string) => {
      const family: QueryKey = [PER_DAY_FAMILY];
      try {
        await writeHeld(client, {
          changes: [
            [
              family,
              (entries: unknown) =>
                Array.isArray(entries)
                  ? (entries as PerDayEntry[]).map((e) => (e.card?.id === cardId ? { ...e, calendar_date: dueDate.slice(0, 10), card: { ...e.card, due_date: dueDate } } : e))
                  : entries,
            ],
          ],
          send: () => mutateAsync({ cardId, dueDate }),
        });
      } finally {
        void client.invalidateQueries({ queryKey: family });
      }
    },
    [client, mutateAsync],
  );
}
