import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ACCESS_REVOKED, attachSubscriptionLadder } from "./subscription-ladder";

class FakeChannel {
  private readonly handlers = new Map<string, Array<(data?: unknown) => void>>();
  subscribed = false;
  subscribe = vi.fn();
  bind(event: string, callback: (data?: unknown) => void) {
    this.handlers.set(event, [...(this.handlers.get(event) ?? []), callback]);
  }
  emit(event: string, data?: unknown) {
    for (const handler of this.handlers.get(event) ?? []) handler(data);
  }
}

describe("subscription-error ladder", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  /** Emits an error and returns after how many ms the channel asked again. */
  function retryDelay(channel: FakeChannel): number {
    const before = channel.subscribe.mock.calls.length;
    channel.emit("pusher:subscription_error");
    let waited = 0;
    while (channel.subscribe.mock.calls.length === before) {
      vi.advanceTimersByTime(500);
      waited += 500;
      if (waited > 120_000) throw new Error("never retried");
    }
    return waited;
  }

  it("waits 2, 5, 15, 30, 60 s and then 60 s for every further error", () => {
    const channel = new FakeChannel();
    attachSubscriptionLadder(channel);
    const delays = Array.from({ length: 7 }, () => retryDelay(channel));
    expect(delays).toEqual([2_000, 5_000, 15_000, 30_000, 60_000, 60_000, 60_000]);
  });

  it("starts over at 2 s after a success", () => {
    const channel = new FakeChannel();
    attachSubscriptionLadder(channel);
    retryDelay(channel);
    retryDelay(channel);
    channel.emit("pusher:subscription_succeeded");
    expect(retryDelay(channel)).toBe(2_000);
  });

  it("is attached once per channel object", () => {
    const channel = new FakeChannel();
    attachSubscriptionLadder(channel);
    attachSubscriptionLadder(channel);
    channel.emit("pusher:subscription_error");
    vi.advanceTimersByTime(2_000);
    expect(channel.subscribe).toHaveBeenCalledTimes(1);
  });

  it("drops a retry that falls after the channel was released", () => {
    const channel = new FakeChannel();
    let held = true;
    attachSubscriptionLadder(channel, () => held);
    channel.emit("pusher:subscription_error");
    held = false;
    vi.advanceTimersByTime(2_000);
    expect(channel.subscribe).not.toHaveBeenCalled();
  });

  it("asks again at once for a subscription the service ended, and stops when that is refused", () => {
    const channel = new FakeChannel();
    attachSubscriptionLadder(channel);
    channel.subscribed = true;
    channel.emit("pusher:subscription_error", { type: "AuthError", error: ACCESS_REVOKED, status: 403 });
    expect(channel.subscribed).toBe(false);
    expect(channel.subscribe).toHaveBeenCalledTimes(1);
    channel.emit("pusher:subscription_error", { type: "AuthError", status: 401 });
    vi.advanceTimersByTime(120_000);
    expect(channel.subscribe).toHaveBeenCalledTimes(1);
    // A later failure of a subscription asked for again climbs the ladder as before.
    expect(retryDelay(channel)).toBe(2_000);
  });

  it("keeps a subscription the service ended when asking again succeeds", () => {
    const channel = new FakeChannel();
    attachSubscriptionLadder(channel);
    channel.emit("pusher:subscription_error", { type: "AuthError", error: ACCESS_REVOKED, status: 403 });
    channel.emit("pusher:subscription_succeeded");
    expect(retryDelay(channel)).toBe(2_000);
    expect(channel.subscribe).toHaveBeenCalledTimes(2);
  });
});
