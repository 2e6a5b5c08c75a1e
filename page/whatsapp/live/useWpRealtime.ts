import { useQueryClient } from "@tanstack/react-query";
import { useEffect, useRef } from "react";
import { useAuth } from "../../auth";
import {
  companyChannelSubscription,
  companyUserChannelSubscription,
  environmentChannelSubscription,
  type PushHandlerMap,
} from "../../core/push";
import { wpConversationChannel, withDottedNames } from "./conversation-channel";
import { companyEffects, conversationEffects, environmentEffects, type ConversationEvent, type WpView } from "./wp-events";

type Id = string | number;

export interface WpRealtimeOptions extends WpView {
  enterpriseId?: Id | null;
  /** Run after the built-in effect of a conversation event. */
  extraHandlers?: Partial<Record<ConversationEvent, (payload: unknown) => void>>;
}

const given = (id: unknown): id is Id => id !== undefined && id !== null && id !== "";

/** Writes the pushed WhatsApp events of the view's conversation, company and environment into the caches. */
export function useWpRealtime(options: WpRealtimeOptions): void {
  const client = useQueryClient();
  const latest = useRef(options);
  useEffect(() => {
    latest.current = options;
  });
  const { enterpriseId, conversationId, cardId, environmentId, contactId } = options;

  const follows = given(enterpriseId) && given(conversationId) && (given(cardId) || (given(environmentId) && given(contactId)));
  useEffect(() => {
    if (!follows) return;
    const effects = conversationEffects(client, () => latest.current);
    const handlers = Object.fromEntries(
      (Object.keys(effects) as ConversationEvent[]).map((event) => [
        event,
        (payload: never) => {
          (effects[event] as (data: unknown) => void)(payload);
          latest.current.extraHandlers?.[event]?.(payload);
        },
      ]),
    ) as PushHandlerMap;
    return wpConversationChannel.subscribe(enterpriseId!, conversationId!, handlers);
  }, [client, follows, enterpriseId, conversationId, cardId, environmentId, contactId]);

  // A lead's new messages come only to those who may read it, on their own company channel.
  const userId = useAuth().user?.id;
  useEffect(() => {
    if (!given(enterpriseId)) return;
    const handlers = withDottedNames(companyEffects(client, () => latest.current) as unknown as PushHandlerMap);
    const offCompany = companyChannelSubscription.subscribe(enterpriseId, handlers);
    const offOwn = given(userId) ? companyUserChannelSubscription.subscribe(enterpriseId, userId, handlers) : undefined;
    return () => {
      offCompany();
      offOwn?.();
    };
  }, [client, enterpriseId, userId]);

  useEffect(() => {
    if (!given(enterpriseId) || !given(environmentId)) return;
    return environmentChannelSubscription.subscribe(
      enterpriseId,
      environmentId,
      environmentEffects(client) as unknown as PushHandlerMap,
    );
  }, [client, enterpriseId, environmentId]);
}
