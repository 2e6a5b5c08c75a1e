import { describe, expect, it, vi } from "vitest";

const channels = vi.hoisted(() => {
  const listeners = new Map<string, Set<(data: unknown) => void>>();
  const holders = new Map<string, number>();
  const channel = {
    bind: (event: string, listener: (data: unknown) => void) => {
      if (!listeners.has(event)) listeners.set(event, new Set());
      listeners.get(event)!.add(listener);
    },
    unbind: (event: string, listener: (data: unknown) => void) => listeners.get(event)?.delete(listener),
  };
  return {
    listeners,
    holders,
    emit: (event: string, data: unknown) => listeners.get(event)?.forEach((listener) => listener(data)),
    retainChannel: vi.fn((name: string) => {
      holders.set(name, (holders.get(name) ?? 0) + 1);
      return channel;
    }),
    releaseChannel: vi.fn((name: string) => holders.set(name, (holders.get(name) ?? 1) - 1)),
  };
});

vi.mock("../../core/push", () => ({
  channelName: (name: string) => name,
  retainChannel: channels.retainChannel,
  releaseChannel: channels.releaseChannel,
}));

const { wpConversationChannel } = await import("./conversation-channel");

describe("conversation channel", () => {
  it("keeps the events of a second view when the first one closes, under both spellings", () => {
    const first = vi.fn();
    const second = vi.fn();
    const closeFirst = wpConversationChannel.subscribe(1, 5, { "wp.message.received": first });
    const closeSecond = wpConversationChannel.subscribe(1, 5, { "wp.message.received": second });
    expect(channels.holders.get("private-enterprise.1.wp.5")).toBe(2);

    closeFirst();
    channels.emit(".wp.message.received", { n: 1 });
    channels.emit("wp.message.received", { n: 2 });
    expect(first).not.toHaveBeenCalled();
    expect(second.mock.calls).toEqual([[{ n: 1 }], [{ n: 2 }]]);
    expect(channels.holders.get("private-enterprise.1.wp.5")).toBe(1);

    closeSecond();
    expect(channels.holders.get("private-enterprise.1.wp.5")).toBe(0);
  });
});
