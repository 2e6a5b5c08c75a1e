// The push client as the page's holders see it, usable before the connection
// exists: channels and connection listeners bound meanwhile are kept and
// carried over to the real client when it is attached.
import type { Channel } from "pusher-js";

type Listener = (...args: never[]) => unknown;
type GlobalListener = (eventName: string, data: never) => unknown;

/** What a holder does with a channel. */
export interface PushChannel {
  readonly name: string;
  bind(event: string, callback: Listener): unknown;
  unbind(event: string, callback: Listener): unknown;
  bind_global(callback: GlobalListener): unknown;
  unbind_global(callback: GlobalListener): unknown;
  /** False until the connection's subscription is confirmed. */
  readonly subscribed: boolean;
  /** A presence channel's members, once subscribed. */
  readonly members?: unknown;
}

/** The real client's part the holders reach. */
export interface AttachableClient {
  subscribe(name: string): Channel;
  unsubscribe(name: string): void;
  connection: {
    state: string;
    socket_id?: string;
    bind(event: string, callback: Listener): unknown;
    unbind(event: string, callback: Listener): unknown;
  };
}

class DeferredChannel implements PushChannel {
  private real: Channel | null = null;
  private readonly named: Array<[string, Listener]> = [];
  private readonly global: GlobalListener[] = [];

  constructor(readonly name: string) {}

  get subscribed(): boolean {
    return this.real?.subscribed ?? false;
  }

  get members(): unknown {
    return (this.real as { members?: unknown } | null)?.members;
  }

  bind(event: string, callback: Listener): this {
    if (this.real) this.real.bind(event, callback);
    else this.named.push([event, callback]);
    return this;
  }

  unbind(event: string, callback: Listener): this {
    if (this.real) this.real.unbind(event, callback);
    else removeFirst(this.named, ([e, c]) => e === event && c === callback);
    return this;
  }

  bind_global(callback: GlobalListener): this {
    if (this.real) this.real.bind_global(callback);
    else this.global.push(callback);
    return this;
  }

  unbind_global(callback: GlobalListener): this {
    if (this.real) this.real.unbind_global(callback);
    else removeFirst(this.global, (c) => c === callback);
    return this;
  }

  attach(real: Channel): void {
    this.real = real;
    for (const [event, callback] of this.named.splice(0)) real.bind(event, callback);
    for (const callback of this.global.splice(0)) real.bind_global(callback);
  }
}

function removeFirst<T>(list: T[], matches: (item: T) => boolean): void {
  const at = list.findIndex(matches);
  if (at >= 0) list.splice(at, 1);
}

export interface DeferredPush {
  subscribe(name: string): PushChannel;
  unsubscribe(name: string): void;
  connection: {
    /** "initialized" until the real client is attached. */
    readonly state: string;
    readonly socket_id: string | undefined;
    bind(event: string, callback: Listener): void;
    unbind(event: string, callback: Listener): void;
  };
  /** Hands every channel still held and every connection listener to the client, which serves all later calls. */
  attach(client: AttachableClient): void;
}

export function createDeferredPush(): DeferredPush {
  let client: AttachableClient | null = null;
  const channels = new Map<string, DeferredChannel>();
  const listeners: Array<[string, Listener]> = [];
  return {
    subscribe(name) {
      let channel = channels.get(name);
      if (!channel) {
        channel = new DeferredChannel(name);
        channels.set(name, channel);
        if (client) channel.attach(client.subscribe(name));
      }
      return channel;
    },
    unsubscribe(name) {
      channels.delete(name);
      client?.unsubscribe(name);
    },
    connection: {
      get state() {
        return client?.connection.state ?? "initialized";
      },
      get socket_id() {
        return client?.connection.socket_id;
      },
      bind(event, callback) {
        if (client) client.connection.bind(event, callback);
        else listeners.push([event, callback]);
      },
      unbind(event, callback) {
        if (client) client.connection.unbind(event, callback);
        else removeFirst(listeners, ([e, c]) => e === event && c === callback);
      },
    },
    attach(real) {
      if (client) return;
      client = real;
      for (const [event, callback] of listeners.splice(0)) real.connection.bind(event, callback);
      for (const [name, channel] of channels) channel.attach(real.subscribe(name));
    },
  };
}
