// The recurrence calls of the service and their queries. Nothing is changed
// in the caches before the service answers: a saved rule refreshes the card.
import { useMutation, useQuery, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { apiClient } from "../../core/api";
import { cardSchema, type Card } from "../card-record";
import type { RecurrenceCardType, RecurrenceRule } from "./recurrence-rule";

const FALLBACK_TIME_ZONE = "America/Sao_Paulo";

/** The user's time zone, else the service's home one. */
export function userTimeZone(): string {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || FALLBACK_TIME_ZONE;
  } catch {
    return FALLBACK_TIME_ZONE;
  }
}

const parsedCards = (list: unknown): Card[] =>
  Array.isArray(list)
    ? list.flatMap((item) => {
        const parsed = cardSchema.safeParse(item);
        return parsed.success ? [parsed.data] : [];
      })
    : [];

const cardList = (value: unknown): Card[] => parsedCards((value as { data?: unknown } | null)?.data);

/**
 * One entry of the recurring list: a card, or a task template carried by its
 * card, each under the id and `type` its rule is changed by.
 */
export type RecurringEntry = Card & { type: RecurrenceCardType };

const recurringList = (value: unknown): RecurringEntry[] =>
  parsedCards(((value as { data?: { all?: unknown } } | null)?.data ?? {}).all).map((card) => ({
    ...card,
    type: (card as { type?: unknown }).type === "model" ? "model" : "card",
  }));

export async function saveRecurrenceConfig(rule: RecurrenceRule): Promise<void> {
  await apiClient.put("/card/recurrent/config", rule);
}

export async function listRecurringCards(creatorId?: number | null): Promise<RecurringEntry[]> {
  return recurringList((await apiClient.get("/card/recurrent/list", { params: creatorId ? { creator_id: creatorId } : {} })).data);
}

export async function getRecurrenceInstances(cardId: number): Promise<Card[]> {
  return cardList((await apiClient.get(`/card/${cardId}/recurrent/instances`)).data);
}

export async function toggleRecurrence(cardId: number, recurrent: boolean, cardType: RecurrenceCardType = "card"): Promise<unknown> {
  return ((await apiClient.put(`/card/${cardId}/recurrent/toggle`, { recurrent, card_type: cardType })).data as { data?: unknown }).data;
}

export async function disableRecurrence(cardId: number, cardType: RecurrenceCardType = "card"): Promise<unknown> {
  return ((await apiClient.put(`/card/${cardId}/recurrent/disable`, { card_type: cardType })).data as { data?: unknown }).data;
}

export const recurringCardsKey = (creatorId?: number | null) => ["recurrent-cards", "all", creatorId ?? "all-creators"] as const;
export const recurrenceInstancesKey = (cardId?: number | null) => ["recurrent-instances", cardId ?? "none"] as const;

export function useRecurringCards(creatorId?: number | null, enabled = true) {
  return useQuery({ queryKey: recurringCardsKey(creatorId), queryFn: () => listRecurringCards(creatorId), enabled, staleTime: 30_000 });
}

export function useRecurrenceInstances(cardId?: number | null, enabled = true) {
  return useQuery({
    queryKey: recurrenceInstancesKey(cardId),
    queryFn: () => getRecurrenceInstances(cardId!),
    enabled: enabled && !!cardId,
    staleTime: 15_000,
  });
}

function refreshAfterRuleChange(client: QueryClient, cardId?: number, cardType?: RecurrenceCardType) {
  void client.invalidateQueries({ queryKey: ["recurrent-cards"] });
  // a template's rule shows in the template menus
  if (cardType === "model") void client.invalidateQueries({ queryKey: ["card-models"] });
  void client.invalidateQueries({ queryKey: ["cardDataV2"] });
  if (cardId !== undefined) void client.invalidateQueries({ queryKey: ["recurrent-info", cardId] });
}

export function useSaveRecurrence() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (rule: RecurrenceRule) => saveRecurrenceConfig({ ...rule, time_zone: rule.time_zone ?? userTimeZone() }),
    onSuccess: (_answer, rule) => refreshAfterRuleChange(client, rule.card_id, rule.card_type),
  });
}

export function useToggleRecurrence() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (v: { cardId: number; recurrent: boolean; cardType?: RecurrenceCardType }) => toggleRecurrence(v.cardId, v.recurrent, v.cardType),
    onSuccess: (_answer, v) => refreshAfterRuleChange(client, v.cardId, v.cardType),
  });
}

export function useRemoveRecurrence() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (v: { cardId: number; cardType?: RecurrenceCardType }) => disableRecurrence(v.cardId, v.cardType),
    onSuccess: (_answer, v) => refreshAfterRuleChange(client, v.cardId, v.cardType),
  });
}
