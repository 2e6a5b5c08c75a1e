import { describe, expect, it, vi } from "vitest";
import { onChannelSubscribed } from "./subscribed";

class FakeChannel {
  subscribed = false;
  private readonly handlers = new Map<string, Set<() => void>>();
  bind(event: string, callback: () => void) {
    this.handlers.set(event, new Set([...(this.handlers.get(event) ?? []), callback]));
  }
  unbind(event: string, callback: () => void) {
    this.handlers.get(event)?.delete(callback);
  }
  succeed() {
    this.subscribed = true;
    for (const handler of this.handlers.get("pusher:subscription_succeeded") ?? []) handler();
  }
}

describe("on subscribed", () => {
  it("runs after the first subscription and after each one that follows a reconnect, until unbound", () => {
    const channel = new FakeChannel();
    const run = vi.fn();
    const unbind = onChannelSubscribed(channel, run);
    expect(run).not.toHaveBeenCalled();
    channel.succeed();
    channel.succeed();
    expect(run).toHaveBeenCalledTimes(2);
    unbind();
    channel.succeed();
    expect(run).toHaveBeenCalledTimes(2);
  });

  it("runs at once for a channel another holder already subscribed", () => {
    const channel = new FakeChannel();
    channel.succeed();
    const run = vi.fn();
    onChannelSubscribed(channel, run);
    expect(run).toHaveBeenCalledTimes(1);
  });
});
