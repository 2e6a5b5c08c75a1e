// The open card of the details, as every piece of the frame reads it.
import { useMemo } from "react";
import { serverIdOf, type Card, type CardDetails } from "../card-record";
import { cardStore } from "../page-cards";
import { useCardPermissions } from "../people/use-card-permissions";
import { useTaskDetails } from "./task-details-context";
import type { TaskTabProps } from "./task-tab-props";

export interface OpenCard {
  cardUuid: string | null;
  details: CardDetails | undefined;
  card: Card | undefined;
  /** Nothing of the card is shown yet and it is being read. */
  loading: boolean;
  /** What is shown is another card's, kept while this one loads. */
  refetchingPlaceholder: boolean;
}

export function useOpenCard(): OpenCard {
  const { cardUuid, isOpen } = useTaskDetails();
  const query = cardStore.useCardDataV2(cardUuid, { enabled: isOpen && !!cardUuid && !cardUuid.startsWith("temp-") });
  const details = query.data && query.data.card.uuid === cardUuid ? query.data : undefined;
  return {
    cardUuid,
    details,
    card: details?.card,
    loading: !details && query.isFetching,
    refetchingPlaceholder: query.isPlaceholderData,
  };
}

const nonEmpty = (list: unknown[] | null | undefined) => (list ?? []).filter((x) => x !== null && x !== undefined && x !== "");

/** The card's environment id, else the details' environment id, else 0. */
export function defaultEnvironmentOf(details: CardDetails): number {
  return serverIdOf(details.card.environment_id) ?? serverIdOf((details.environment as { id?: unknown } | null | undefined)?.id) ?? 0;
}

/** What the tabs receive about the open card; null until it is shown. */
export function useTabProps(open: OpenCard): TaskTabProps | null {
  const { isOpen, openTask } = useTaskDetails();
  const permissions = useCardPermissions(open.card);
  const { details, cardUuid } = open;
  return useMemo(() => {
    if (!details || !cardUuid) return null;
    const card = details.card;
    return {
      card,
      details,
      card_id: String(card.id ?? ""),
      card_uuid: cardUuid,
      isPrivate: permissions.isPrivate,
      canEditContent: permissions.canEditContent,
      // only the active tab's content is mounted
      enabled: isOpen,
      parentDueDate: card.due_date ?? null,
      listInputs: nonEmpty(details.environment_inputs),
      default_environment: defaultEnvironmentOf(details),
      onOpenTask: (uuid: string, title?: string) => openTask(uuid, title),
    };
  }, [details, cardUuid, permissions.isPrivate, permissions.canEditContent, isOpen, openTask]);
}
