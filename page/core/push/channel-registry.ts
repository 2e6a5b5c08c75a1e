import type { Channel } from "pusher-js";

export interface SubscribingClient {
  subscribe(name: string): Channel;
  unsubscribe(name: string): void;
}

export interface ChannelRegistry {
  retainChannel(name: string): Channel;
  releaseChannel(name: string): void;
  holders(name: string): number;
}

/** Shares channel subscriptions between views by counting holders. */
export function createChannelRegistry(client: SubscribingClient): ChannelRegistry {
  const counts = new Map<string, number>();
  return {
    retainChannel(name) {
      counts.set(name, (counts.get(name) ?? 0) + 1);
      // The client sends nothing for a name already subscribed or pending.
      return client.subscribe(name);
    },
    releaseChannel(name) {
      const remaining = (counts.get(name) ?? 1) - 1;
      if (remaining <= 0) {
        counts.delete(name);
        client.unsubscribe(name);
      } else {
        counts.set(name, remaining);
      }
    },
    holders(name) {
      return counts.get(name) ?? 0;
    },
  };
}
