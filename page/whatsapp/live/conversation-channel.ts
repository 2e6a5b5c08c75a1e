import { channelName, releaseChannel, retainChannel, type PushHandlerMap } from "../../core/push";

type Id = string | number;

export const wpConversationChannelName = (enterpriseId: Id, conversationId: Id) =>
  channelName(`private-enterprise.${enterpriseId}.wp.${conversationId}`);

/** Both spellings of every name, as the service sends either. */
export function withDottedNames(handlers: PushHandlerMap): PushHandlerMap {
  const both: Record<string, PushHandlerMap[string]> = {};
  for (const [name, handler] of Object.entries(handlers)) {
    both[name] = handler;
    both[`.${name}`] = handler;
  }
  return both;
}

/**
 * The channel of one conversation, held through the shared reference count so
 * that two views of it keep their events when one closes; the result unbinds
 * exactly these handlers and releases the hold.
 */
export const wpConversationChannel = {
  subscribe(enterpriseId: Id, conversationId: Id, handlers: PushHandlerMap): () => void {
    const name = wpConversationChannelName(enterpriseId, conversationId);
    const channel = retainChannel(name);
    const bound: Array<[string, (data: unknown) => void]> = [];
    for (const [event, handler] of Object.entries(withDottedNames(handlers))) {
      if (!handler) continue;
      const listener = (data: unknown) => (handler as (payload: unknown) => void)(data);
      channel.bind(event, listener);
      bound.push([event, listener]);
    }
    return () => {
      for (const [event, listener] of bound) channel.unbind(event, listener);
      releaseChannel(name);
    };
  },
};
