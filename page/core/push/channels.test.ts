import type { Channel } from "pusher-js";
import { describe, expect, it, vi } from "vitest";
import { bindGlobalHandlers, bindNamedHandlers, pickHandler } from "./bindings";
import { createChannelAuthorizer } from "./channel-authorizer";
import { createChannelRegistry } from "./channel-registry";

function fakeClient() {
  const channel = {} as Channel;
  return { channel, subscribe: vi.fn(() => channel), unsubscribe: vi.fn() };
}

describe("reference counting", () => {
  it("keeps a channel twice retained subscribed until the second release", () => {
    const client = fakeClient();
    const registry = createChannelRegistry(client);
    registry.retainChannel("private-dev.user.1");
    registry.retainChannel("private-dev.user.1");
    registry.releaseChannel("private-dev.user.1");
    expect(client.unsubscribe).not.toHaveBeenCalled();
    expect(registry.holders("private-dev.user.1")).toBe(1);
    registry.releaseChannel("private-dev.user.1");
    expect(client.unsubscribe).toHaveBeenCalledWith("private-dev.user.1");
    expect(registry.holders("private-dev.user.1")).toBe(0);
  });

  it("unsubscribes at once a name that was never retained", () => {
    const client = fakeClient();
    createChannelRegistry(client).releaseChannel("private-dev.user.9");
    expect(client.unsubscribe).toHaveBeenCalledWith("private-dev.user.9");
  });
});

class FakeEvents {
  globals: Array<(name: string, data: unknown) => void> = [];
  named = new Map<string, Array<(data: unknown) => void>>();
  bind_global(callback: (name: string, data: unknown) => void) {
    this.globals.push(callback);
    return this;
  }
  unbind_global(callback: (name: string, data: unknown) => void) {
    this.globals = this.globals.filter((item) => item !== callback);
    return this;
  }
  bind(name: string, callback: (data: unknown) => void) {
    this.named.set(name, [...(this.named.get(name) ?? []), callback]);
    return this;
  }
  unbind(name: string, callback: (data: unknown) => void) {
    this.named.set(name, (this.named.get(name) ?? []).filter((item) => item !== callback));
    return this;
  }
  send(name: string, data: unknown) {
    for (const handler of this.globals) handler(name, data);
    for (const handler of this.named.get(name) ?? []) handler(data);
  }
}

describe("event dispatch", () => {
  it("global binding tries the exact name, then the name without its leading dot", () => {
    const onUpdated = vi.fn();
    const onDotOnly = vi.fn();
    const events = new FakeEvents();
    bindGlobalHandlers(events as unknown as Channel, () => ({ "card.updated": onUpdated, ".only.dotted": onDotOnly }));
    events.send(".card.updated", { id: 1 });
    events.send("only.dotted", { id: 2 });
    expect(onUpdated).toHaveBeenCalledWith({ id: 1 });
    expect(onDotOnly).not.toHaveBeenCalled();
    expect(pickHandler({ ".x": onDotOnly }, ".x")).toBe(onDotOnly);
  });

  it("global binding reads the latest map at every event", () => {
    let map: Record<string, (data: never) => void> = {};
    const late = vi.fn();
    const events = new FakeEvents();
    bindGlobalHandlers(events as unknown as Channel, () => map);
    events.send("note.updated", 1);
    map = { "note.updated": late };
    events.send("note.updated", 2);
    expect(late).toHaveBeenCalledExactlyOnceWith(2);
  });

  it("environment binding logs a throwing handler instead of letting it escape", () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const events = new FakeEvents();
    bindGlobalHandlers(
      events as unknown as Channel,
      () => ({
        "card.moved": () => {
          throw new Error("bad");
        },
      }),
      { catchErrors: true, logPrefix: "[EnvironmentWS]" },
    );
    expect(() => events.send(".card.moved", {})).not.toThrow();
    expect(error).toHaveBeenCalledWith("[EnvironmentWS] handler threw for event=.card.moved", expect.any(Error));
    error.mockRestore();
  });

  it("named binding reaches only the handler listed under that exact form, and unbinds its own", () => {
    const plain = vi.fn();
    const dotted = vi.fn();
    const events = new FakeEvents();
    const undo = bindNamedHandlers(events as unknown as Channel, { "card.created": plain, ".card.created": dotted });
    events.send("card.created", "a");
    events.send(".card.created", "b");
    expect(plain).toHaveBeenCalledExactlyOnceWith("a");
    expect(dotted).toHaveBeenCalledExactlyOnceWith("b");
    undo();
    events.send("card.created", "c");
    expect(plain).toHaveBeenCalledTimes(1);
  });
});

describe("channel authoriser", () => {
  function authorise(fetchImpl: typeof fetch) {
    return new Promise<{ error: Error | null; data: unknown }>((resolve) => {
      createChannelAuthorizer("http://api.test/api", fetchImpl)(
        { socketId: "1.2", channelName: "private-dev.user.5" },
        (error, data) => resolve({ error, data }),
      );
    });
  }

  it("posts socket and channel with the token and the tab's company", async () => {
    localStorage.setItem("token", "tok");
    sessionStorage.setItem("selectedEnterprise", JSON.stringify({ uuid: "11111111-2222-4333-8444-555555555555" }));
    const fetchImpl = vi.fn(async () => new Response(JSON.stringify({ auth: "key:sig" }), { status: 200 }));
    const { error, data } = await authorise(fetchImpl as unknown as typeof fetch);
    expect(error).toBeNull();
    expect(data).toEqual({ auth: "key:sig" });
    const [url, init] = fetchImpl.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toBe("http://api.test/api/broadcasting/auth");
    expect(JSON.parse(init.body as string)).toEqual({ socket_id: "1.2", channel_name: "private-dev.user.5" });
    expect(init.headers).toMatchObject({
      Authorization: "Bearer tok",
      "X-Enterprise-Id": "11111111-2222-4333-8444-555555555555",
    });
    localStorage.clear();
    sessionStorage.clear();
  });

  it("hands an error status's JSON body over as the authorisation", async () => {
    const { error, data } = await authorise((async () =>
      new Response(JSON.stringify({ message: "Forbidden" }), { status: 403 })) as unknown as typeof fetch);
    expect(error).toBeNull();
    expect(data).toEqual({ message: "Forbidden" });
  });

  it.each([
    ["a failed request", async () => Promise.reject(new TypeError("Failed to fetch"))],
    ["a body that is not JSON", async () => new Response("<html>", { status: 502 })],
  ])("reports %s as an authorisation error", async (_name, fetchImpl) => {
    const { error, data } = await authorise(fetchImpl as unknown as typeof fetch);
    expect(error).toBeInstanceOf(Error);
    expect(data).toBeNull();
  });
});
