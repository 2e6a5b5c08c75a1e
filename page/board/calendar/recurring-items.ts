// The company's recurring cards, read for the calendar's projected runs.
import { useQuery } from "@tanstack/react-query";
import { z } from "zod";
import { apiClient } from "../../core/api";
import { parseRecurrenceInfo, type RecurrenceInfo } from "../../cards";
import type { RecurringItem } from "./calendar-events";

const itemSchema = z.looseObject({
  id: z.number(),
  uuid: z.string().nullish(),
  title: z.string().nullish(),
  private: z.union([z.boolean(), z.number()]).nullish(),
  recurrent: z.union([z.boolean(), z.number()]).nullish(),
  recurrent_info: z.unknown(),
  pipeline: z.looseObject({ name: z.string().nullish() }).nullish().catch(null),
  type: z.string().nullish().catch(null),
});

/** The list answer (`data.all`, or `data` as the list itself) as items with readable rules; others are left out. */
export function parseRecurringList(body: unknown): RecurringItem<RecurrenceInfo>[] {
  const data = (body as { data?: unknown } | null)?.data;
  const list = Array.isArray(data) ? data : Array.isArray((data as { all?: unknown } | null)?.all) ? (data as { all: unknown[] }).all : [];
  return list.flatMap((raw) => {
    const item = itemSchema.safeParse(raw);
    if (!item.success) return [];
    return [{ ...item.data, recurrent_info: parseRecurrenceInfo(item.data.recurrent_info) }];
  });
}

const RECURRING_FRESH_MS = 30_000;
const NONE: RecurringItem<RecurrenceInfo>[] = [];

/** The recurring cards every creator made, for users who may edit the environment's content. */
export function useRecurringItems(enabled: boolean): RecurringItem<RecurrenceInfo>[] {
  const query = useQuery({
    // its own entry of the family the recurrence writes invalidate
    queryKey: ["recurrent-cards", "calendar"],
    queryFn: async () => parseRecurringList((await apiClient.get("/card/recurrent/list")).data),
    enabled,
    staleTime: RECURRING_FRESH_MS,
  });
  return query.data ?? NONE;
}
