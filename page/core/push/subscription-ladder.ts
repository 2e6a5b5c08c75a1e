/** Delays before asking again for a refused or failed subscription. */
export const SUBSCRIPTION_RETRY_DELAYS_MS = [2_000, 5_000, 15_000, 30_000, 60_000] as const;

export interface LadderChannel {
  bind(event: string, callback: (...args: unknown[]) => void): unknown;
  subscribe(): void;
  subscribed: boolean;
}

/** What the service sends when it ends a subscription whose access was lost. */
export const ACCESS_REVOKED = "Access revoked";

const laddered = new WeakSet<object>();

const isRevocation = (data: unknown) =>
  typeof data === "object" && data !== null && (data as { error?: unknown }).error === ACCESS_REVOKED;

/**
 * Retries a channel's subscription on the fixed ladder of delays; a success
 * starts the ladder over. `isHeld` lets a retry that falls after the channel
 * was released be dropped instead of subscribing an unheld channel again.
 * A subscription the service ended (the person lost access) is no longer
 * subscribed: it is asked for again at once, which brings it back where the
 * access remains; refused then, it is left alone (the next holder or
 * reconnection asks again).
 */
export function attachSubscriptionLadder(channel: LadderChannel, isHeld: () => boolean = () => true): void {
  if (laddered.has(channel)) return;
  laddered.add(channel);
  let errors = 0;
  let revoked = false;
  channel.bind("pusher:subscription_succeeded", () => {
    errors = 0;
    revoked = false;
  });
  channel.bind("pusher:subscription_error", (data: unknown) => {
    channel.subscribed = false;
    if (isRevocation(data)) {
      revoked = true;
      if (isHeld()) channel.subscribe();
      return;
    }
    if (revoked) {
      revoked = false;
      return;
    }
    const last = SUBSCRIPTION_RETRY_DELAYS_MS.length - 1;
    const delay = SUBSCRIPTION_RETRY_DELAYS_MS[Math.min(errors, last)] ?? SUBSCRIPTION_RETRY_DELAYS_MS[last];
    errors += 1;
    setTimeout(() => {
      if (isHeld()) channel.subscribe();
    }, delay);
  });
}
