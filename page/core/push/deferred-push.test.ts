import type { Channel } from "pusher-js";
import { describe, expect, it, vi } from "vitest";
import { createDeferredPush, type AttachableClient } from "./deferred-push";

/** A client whose channels and connection record their listeners and can deliver events. */
function fakeClient() {
  const channels = new Map<string, { named: Map<string, Set<(...args: unknown[]) => unknown>>; global: Set<(...args: unknown[]) => unknown>; subscribed: boolean; members?: unknown }>();
  const connectionListeners = new Map<string, Set<(...args: unknown[]) => unknown>>();
  const add = <K>(map: Map<K, Set<(...args: unknown[]) => unknown>>, key: K, fn: (...args: unknown[]) => unknown) => {
    if (!map.has(key)) map.set(key, new Set());
    map.get(key)!.add(fn);
  };
  const client: AttachableClient = {
    subscribe: vi.fn((name: string) => {
      const state = { named: new Map(), global: new Set<(...args: unknown[]) => unknown>(), subscribed: false, members: { count: 2 } };
      channels.set(name, state);
      return {
        get subscribed() {
          return state.subscribed;
        },
        get members() {
          return state.members;
        },
        bind: (event: string, fn: (...args: unknown[]) => unknown) => add(state.named, event, fn),
        unbind: (event: string, fn: (...args: unknown[]) => unknown) => state.named.get(event)?.delete(fn),
        bind_global: (fn: (...args: unknown[]) => unknown) => state.global.add(fn),
        unbind_global: (fn: (...args: unknown[]) => unknown) => state.global.delete(fn),
      } as unknown as Channel;
    }),
    unsubscribe: vi.fn(),
    connection: {
      state: "connecting",
      socket_id: "1.2",
      bind: (event, fn) => add(connectionListeners, event, fn as (...args: unknown[]) => unknown),
      unbind: (event, fn) => connectionListeners.get(event)?.delete(fn as (...args: unknown[]) => unknown),
    },
  };
  const emit = (name: string, event: string, data: unknown) => {
    const state = channels.get(name)!;
    for (const fn of state.named.get(event) ?? []) fn(data);
    for (const fn of state.global) fn(event, data);
  };
  const emitConnection = (event: string) => {
    for (const fn of connectionListeners.get(event) ?? []) fn();
  };
  return { client, channels, emit, emitConnection };
}

describe("the push client before and after its connection is attached", () => {
  it("carries over what was bound before the attach, and forgets what was unbound or released", () => {
    const push = createDeferredPush();
    const { client, emit, emitConnection } = fakeClient();
    const kept = vi.fn();
    const dropped = vi.fn();
    const global = vi.fn();
    const connected = vi.fn();
    const unboundConnected = vi.fn();

    const channel = push.subscribe("private-user.1");
    expect(push.subscribe("private-user.1")).toBe(channel);
    channel.bind("card.updated", kept);
    channel.bind("card.updated", dropped);
    channel.unbind("card.updated", dropped);
    channel.bind_global(global);
    push.subscribe("private-user.2");
    push.unsubscribe("private-user.2");
    push.connection.bind("connected", connected);
    push.connection.bind("connected", unboundConnected);
    push.connection.unbind("connected", unboundConnected);
    expect([channel.subscribed, push.connection.state, push.connection.socket_id]).toEqual([false, "initialized", undefined]);

    push.attach(client);
    expect(client.subscribe).toHaveBeenCalledTimes(1);
    expect(client.subscribe).toHaveBeenCalledWith("private-user.1");
    expect([channel.members, push.connection.state, push.connection.socket_id]).toEqual([{ count: 2 }, "connecting", "1.2"]);

    emit("private-user.1", "card.updated", { id: 7 });
    emitConnection("connected");
    expect(kept).toHaveBeenCalledWith({ id: 7 });
    expect(global).toHaveBeenCalledWith("card.updated", { id: 7 });
    expect(connected).toHaveBeenCalledTimes(1);
    expect([dropped, unboundConnected].map((fn) => fn.mock.calls.length)).toEqual([0, 0]);
  });

  it("hands channels asked for after the attach straight to the client", () => {
    const push = createDeferredPush();
    const { client, emit } = fakeClient();
    push.attach(client);
    const listener = vi.fn();
    const channel = push.subscribe("private-enterprise.1");
    channel.bind("x", listener);
    emit("private-enterprise.1", "x", 1);
    channel.unbind("x", listener);
    emit("private-enterprise.1", "x", 2);
    push.unsubscribe("private-enterprise.1");
    expect(listener.mock.calls).toEqual([[1]]);
    expect(client.unsubscribe).toHaveBeenCalledWith("private-enterprise.1");
  });
});
