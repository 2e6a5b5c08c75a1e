/** The channel as far as its subscriptions go. */
export interface SubscribedChannel {
  subscribed: boolean;
  bind(event: string, callback: () => void): unknown;
  unbind(event: string, callback: () => void): unknown;
}

/**
 * Calls `run` after every subscription of the channel: the first one and each
 * one after a reconnect. Events sent before a subscription is confirmed never
 * arrive, so a holder that read its data before then fetches what is newer
 * than what it holds. A channel already subscribed when bound (another holder
 * asked for it first) runs it once at once: that holder's read may still
 * predate the subscription. The result unbinds.
 */
export function onChannelSubscribed(channel: SubscribedChannel, run: () => void): () => void {
  const listener = () => run();
  channel.bind("pusher:subscription_succeeded", listener);
  if (channel.subscribed) run();
  return () => {
    channel.unbind("pusher:subscription_succeeded", listener);
  };
}
