// The company's recurring cards as the calendar projects them.
import { useMemo } from "react";
import { parseRecurrenceInfo, useRecurringCards, type Card, type RecurrenceInfo } from "../../cards";
import type { RecurringItem } from "./calendar-events";

/** A recurring card with its rule read once; a card without a service id is left out. */
export function recurringItemsOf(cards: readonly Card[]): RecurringItem<RecurrenceInfo>[] {
  return cards.flatMap((card) => {
    const id = Number(card.id);
    if (!Number.isInteger(id) || id <= 0) return [];
    const pipeline = (card as { pipeline?: { name?: string | null } | null }).pipeline;
    return [
      {
        id,
        uuid: card.uuid ?? null,
        title: card.title ?? null,
        private: card.private ?? null,
        recurrent: card.recurrent ?? null,
        recurrent_info: parseRecurrenceInfo(card.recurrent_info),
        pipeline: pipeline ?? null,
        type: (card as { type?: string | null }).type ?? null,
      },
    ];
  });
}

/** The recurring cards every creator made, for users who may edit the environment's content. */
export function useRecurringItems(enabled: boolean): RecurringItem<RecurrenceInfo>[] {
  const query = useRecurringCards(undefined, enabled);
  return useMemo(() => recurringItemsOf(query.data ?? []), [query.data]);
}
