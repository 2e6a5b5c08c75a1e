import { randomInt } from "node:crypto";
import type { WebSocket } from "ws";
import { verifyChannelAuth } from "./signature.js";

export interface PushOptions {
  key: string;
  secret: string;
  /** Seconds of silence after which a client should ping (announced at connection). */
  activityTimeout: number;
  log: (line: string) => void;
  /** Whether pages may talk to each other directly (client-… events) on a channel. */
  acceptsClientEvents: (channel: string) => boolean;
  /** Milliseconds now; the rate of client events is counted on it. */
  now: () => number;
  /** Whether the person may still be on a channel (the rule that signed the subscription, asked again). */
  mayStay: (userId: number, channel: string) => boolean;
}

/** Client events one socket may send per second, as Pusher allows. */
export const CLIENT_EVENTS_PER_SECOND = 10;
/** The largest frame a client may send (Pusher's message size limit); larger ones close the socket. */
export const MAX_FRAME_BYTES = 10 * 1024;

/** The byte stream under a socket, whose writes can be held back and sent as one. */
export interface Corkable {
  cork(): void;
  uncork(): void;
}

interface Connection {
  socketId: string;
  ws: WebSocket;
  /** The socket's byte stream (see `accept`). */
  stream?: Corkable;
  /** Whether its writes are held until the current stretch of work ends. */
  corked: boolean;
  channels: Set<string>;
  /** Presence channel -> the member this socket joined as. */
  presence: Map<string, Member>;
  /** Private or presence channel -> the person whose authorisation signed it (see `authorised`). */
  signedFor: Map<string, number>;
  alive: boolean;
  /** When this socket's recent client events were sent. */
  clientEventTimes: number[];
}

interface Member {
  user_id: string | number;
  user_info?: unknown;
}

interface PresenceState {
  /** user id (as text) -> member and how many sockets carry it */
  members: Map<string, { member: Member; sockets: number }>;
}

/** The error of a subscription the server ended because its person lost access (the page asks again). */
export const ACCESS_REVOKED = "Access revoked";

const CHANNEL_NAME = /^[A-Za-z0-9_\-=@,.;]{1,200}$/;
const isAuthorised = (channel: string) => channel.startsWith("private-") || channel.startsWith("presence-");

/**
 * A server of the Pusher Channels protocol (version 7) over WebSocket:
 * connection, ping/pong, public/private/presence subscriptions with signed
 * authorisation, client events and server-side triggers.
 */
export class PushServer {
  private readonly sockets = new Map<string, Connection>();
  private readonly channels = new Map<string, Set<Connection>>();
  private readonly presence = new Map<string, PresenceState>();
  /** Test mode: channels whose subscription requests wait unanswered, with the requests waiting. */
  private readonly holding = new Map<string, { conn: Connection; data: Record<string, unknown> }[]>();
  private readonly heartbeat: NodeJS.Timeout;

  constructor(private readonly options: PushOptions) {
    // Drop sockets that stopped answering WebSocket pings (a vanished peer).
    this.heartbeat = setInterval(() => {
      for (const conn of this.sockets.values()) {
        if (!conn.alive) {
          conn.ws.terminate();
          continue;
        }
        conn.alive = false;
        conn.ws.ping();
      }
    }, 60_000);
    this.heartbeat.unref();
  }

  /**
   * Takes over a socket opened at /app/{appKey}. Given the byte stream the
   * socket writes to, the messages sent to it in one stretch of work (a burst
   * of cards announced together) leave in one write instead of one each.
   */
  accept(ws: WebSocket, appKey: string, stream?: Corkable): void {
    if (appKey !== this.options.key) {
      this.sendRaw(ws, { event: "pusher:error", data: { code: 4001, message: `App key ${appKey} not in this cluster` } });
      ws.close(4001, "unknown app key");
      return;
    }
    const socketId = `${randomInt(1, 2 ** 31)}.${randomInt(1, 2 ** 31)}`;
    const conn: Connection = { socketId, ws, stream, corked: false, channels: new Set(), presence: new Map(), signedFor: new Map(), alive: true, clientEventTimes: [] };
    this.sockets.set(socketId, conn);
    ws.on("pong", () => (conn.alive = true));
    ws.on("message", (raw) => {
      conn.alive = true;
      this.onMessage(conn, raw.toString());
    });
    ws.on("close", () => this.drop(conn));
    ws.on("error", () => this.drop(conn));
    this.send(conn, {
      event: "pusher:connection_established",
      data: JSON.stringify({ socket_id: socketId, activity_timeout: this.options.activityTimeout }),
    });
  }

  isConnected(socketId: string): boolean {
    return this.sockets.has(socketId);
  }

  /** Socket ids subscribed to a channel. */
  subscribers(channel: string): string[] {
    return [...(this.channels.get(channel) ?? [])].map((c) => c.socketId);
  }

  /**
   * Sends an event to every socket subscribed to the channels, except the
   * socket that made the request (its X-Socket-ID), which already applied it.
   */
  trigger(channels: string | string[], event: string, data: unknown, exceptSocketId?: string): void {
    const list = Array.isArray(channels) ? channels : [channels];
    const payload = typeof data === "string" ? data : JSON.stringify(data ?? {});
    for (const channel of list) {
      let text: string | undefined;
      for (const conn of this.channels.get(channel) ?? []) {
        if (conn.socketId === exceptSocketId) continue;
        this.sendText(conn, (text ??= JSON.stringify({ event, channel, data: payload })));
      }
    }
  }

  /**
   * Sends an event to the sockets of a channel whose subscription was signed
   * for someone `allowed` admits: for data the channel's other members may
   * not read. The requesting socket is included.
   */
  triggerFor(channel: string, event: string, data: unknown, allowed: (userId: number) => boolean): void {
    let text: string | undefined;
    for (const conn of this.channels.get(channel) ?? []) {
      const userId = conn.signedFor.get(channel);
      if (userId !== undefined && allowed(userId)) this.sendText(conn, (text ??= JSON.stringify({ event, channel, data: JSON.stringify(data ?? {}) })));
    }
  }

  /**
   * Remembers whose authorisation signed a socket's channel, so that the
   * subscription can be checked again when that person's access changes.
   */
  authorised(socketId: string, channel: string, userId: number): void {
    this.sockets.get(socketId)?.signedFor.set(channel, userId);
  }

  /**
   * Asks the channel rules again for the subscriptions of these people (all
   * of them without a list) and ends those no longer allowed. The page hears
   * it as a refused subscription of that channel and asks again, so it keeps
   * what it may still see.
   */
  recheck(userIds?: readonly number[]): void {
    const only = userIds ? new Set(userIds) : undefined;
    for (const conn of this.sockets.values()) {
      for (const channel of [...conn.channels]) {
        const userId = conn.signedFor.get(channel);
        if (userId === undefined || (only && !only.has(userId))) continue;
        if (this.options.mayStay(userId, channel)) continue;
        this.leave(conn, channel);
        this.send(conn, {
          event: "pusher:subscription_error",
          channel,
          data: { type: "AuthError", error: ACCESS_REVOKED, status: 403 },
        });
      }
    }
  }

  /**
   * Test mode: subscription requests to the channel wait, unanswered and
   * receiving nothing, until `releaseSubscriptions`, as a slow answer of the
   * push service would leave them.
   */
  holdSubscriptions(channel: string): void {
    if (!this.holding.has(channel)) this.holding.set(channel, []);
  }

  /** Socket ids whose subscription to the channel is being held. */
  heldSubscribers(channel: string): string[] {
    return (this.holding.get(channel) ?? []).map((entry) => entry.conn.socketId);
  }

  /** Stops holding and answers every held request of a socket still open; the number answered. */
  releaseSubscriptions(): number {
    const waiting = [...this.holding.values()].flat().filter((entry) => this.sockets.has(entry.conn.socketId));
    this.holding.clear();
    for (const entry of waiting) this.subscribe(entry.conn, entry.data);
    return waiting.length;
  }

  /** Ends every connection as a restart of the push server would; new connections are still accepted. */
  dropConnections(): number {
    const connections = [...this.sockets.values()];
    for (const conn of connections) conn.ws.terminate();
    return connections.length;
  }

  close(): void {
    clearInterval(this.heartbeat);
    for (const conn of this.sockets.values()) conn.ws.terminate();
    this.sockets.clear();
    this.channels.clear();
    this.presence.clear();
  }

  private onMessage(conn: Connection, text: string): void {
    let message: { event?: unknown; channel?: unknown; data?: unknown };
    try {
      message = JSON.parse(text) as typeof message;
    } catch {
      this.send(conn, { event: "pusher:error", data: { code: null, message: "Malformed message" } });
      return;
    }
    if (typeof message !== "object" || message === null || typeof message.event !== "string") return;
    const data = typeof message.data === "string" ? safeParse(message.data) : message.data;
    switch (message.event) {
      case "pusher:ping":
        this.send(conn, { event: "pusher:pong", data: {} });
        return;
      case "pusher:pong":
        return;
      case "pusher:subscribe":
        this.subscribe(conn, asRecord(data));
        return;
      case "pusher:unsubscribe": {
        const channel = asRecord(data).channel;
        if (typeof channel === "string") {
          this.forgetHeld(conn, channel);
          this.leave(conn, channel);
        }
        return;
      }
      default:
        if (message.event.startsWith("client-")) this.clientEvent(conn, message.event, message.channel, message.data);
    }
  }

  private subscribe(conn: Connection, data: Record<string, unknown>): void {
    const channel = data.channel;
    if (typeof channel !== "string" || !CHANNEL_NAME.test(channel)) {
      this.send(conn, { event: "pusher:error", data: { code: null, message: "Invalid channel name" } });
      return;
    }
    const held = this.holding.get(channel);
    if (held) {
      if (!held.some((entry) => entry.conn === conn)) held.push({ conn, data });
      return;
    }
    if (conn.channels.has(channel)) {
      this.succeeded(conn, channel);
      return;
    }
    const channelData = typeof data.channel_data === "string" ? data.channel_data : undefined;
    if (isAuthorised(channel)) {
      const presence = channel.startsWith("presence-");
      const ok = verifyChannelAuth(
        this.options.key,
        this.options.secret,
        conn.socketId,
        channel,
        data.auth,
        presence ? channelData : undefined,
      );
      const member = presence && channelData !== undefined ? parseMember(channelData) : undefined;
      if (!ok || (presence && !member)) {
        this.send(conn, {
          event: "pusher:subscription_error",
          channel,
          data: { type: "AuthError", error: "Invalid signature", status: 401 },
        });
        return;
      }
      if (member) this.joinPresence(conn, channel, member);
    }
    conn.channels.add(channel);
    let set = this.channels.get(channel);
    if (!set) this.channels.set(channel, (set = new Set()));
    set.add(conn);
    this.succeeded(conn, channel);
  }

  private succeeded(conn: Connection, channel: string): void {
    const state = this.presence.get(channel);
    let data = "{}";
    if (channel.startsWith("presence-") && state) {
      const hash: Record<string, unknown> = {};
      for (const [id, entry] of state.members) hash[id] = entry.member.user_info ?? null;
      data = JSON.stringify({ presence: { ids: Object.keys(hash), hash, count: state.members.size } });
    }
    this.send(conn, { event: "pusher_internal:subscription_succeeded", channel, data });
  }

  private joinPresence(conn: Connection, channel: string, member: Member): void {
    let state = this.presence.get(channel);
    if (!state) this.presence.set(channel, (state = { members: new Map() }));
    const id = String(member.user_id);
    const entry = state.members.get(id);
    conn.presence.set(channel, member);
    if (entry) {
      entry.sockets += 1;
      return;
    }
    state.members.set(id, { member, sockets: 1 });
    for (const other of this.channels.get(channel) ?? []) {
      this.send(other, { event: "pusher_internal:member_added", channel, data: JSON.stringify(member) });
    }
  }

  private leave(conn: Connection, channel: string): void {
    if (!conn.channels.delete(channel)) return;
    conn.signedFor.delete(channel);
    const set = this.channels.get(channel);
    set?.delete(conn);
    if (set && set.size === 0) this.channels.delete(channel);
    const member = conn.presence.get(channel);
    if (!member) return;
    conn.presence.delete(channel);
    const state = this.presence.get(channel);
    const id = String(member.user_id);
    const entry = state?.members.get(id);
    if (!state || !entry) return;
    entry.sockets -= 1;
    if (entry.sockets > 0) return;
    state.members.delete(id);
    if (state.members.size === 0) this.presence.delete(channel);
    for (const other of this.channels.get(channel) ?? []) {
      this.send(other, { event: "pusher_internal:member_removed", channel, data: JSON.stringify({ user_id: member.user_id }) });
    }
  }

  private clientEvent(conn: Connection, event: string, channel: unknown, data: unknown): void {
    if (typeof channel !== "string" || !isAuthorised(channel) || !conn.channels.has(channel)) {
      this.send(conn, {
        event: "pusher:error",
        data: { code: null, message: "Client events need a subscribed private or presence channel" },
      });
      return;
    }
    if (!this.options.acceptsClientEvents(channel)) {
      this.send(conn, { event: "pusher:error", data: { code: null, message: "Client events are not enabled on this channel" } });
      return;
    }
    const now = this.options.now();
    conn.clientEventTimes = conn.clientEventTimes.filter((t) => t > now - 1000);
    if (conn.clientEventTimes.length >= CLIENT_EVENTS_PER_SECOND) {
      this.send(conn, { event: "pusher:error", data: { code: 4301, message: "Client event rejected - rate limit exceeded" } });
      return;
    }
    conn.clientEventTimes.push(now);
    const member = conn.presence.get(channel);
    const payload = typeof data === "string" ? data : JSON.stringify(data ?? {});
    for (const other of this.channels.get(channel) ?? []) {
      if (other === conn) continue;
      this.send(other, { event, channel, data: payload, ...(member ? { user_id: member.user_id } : {}) });
    }
  }

  private forgetHeld(conn: Connection, channel: string): void {
    const held = this.holding.get(channel);
    if (held) this.holding.set(channel, held.filter((entry) => entry.conn !== conn));
  }

  private drop(conn: Connection): void {
    if (!this.sockets.delete(conn.socketId)) return;
    for (const channel of [...conn.channels]) this.leave(conn, channel);
  }

  private send(conn: Connection, message: Record<string, unknown>): void {
    this.sendText(conn, JSON.stringify(message));
  }

  private sendText(conn: Connection, text: string): void {
    if (conn.ws.readyState !== conn.ws.OPEN) return;
    const stream = conn.stream;
    if (stream && !conn.corked) {
      conn.corked = true;
      stream.cork();
      process.nextTick(() => {
        conn.corked = false;
        stream.uncork();
      });
    }
    conn.ws.send(text);
  }

  private sendRaw(ws: WebSocket, message: Record<string, unknown>): void {
    if (ws.readyState === ws.OPEN) ws.send(JSON.stringify(message));
  }
}

function safeParse(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return text;
  }
}

function asRecord(value: unknown): Record<string, unknown> {
  return typeof value === "object" && value !== null ? (value as Record<string, unknown>) : {};
}

function parseMember(channelData: string): Member | undefined {
  const value = asRecord(safeParse(channelData));
  const id = value.user_id;
  if (typeof id !== "string" && typeof id !== "number") return undefined;
  return { user_id: id, user_info: value.user_info };
}
