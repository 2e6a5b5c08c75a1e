import WebSocket from "ws";

export interface PushMessage {
  event: string;
  channel?: string;
  data?: any;
  user_id?: string | number;
}

/** A bare Pusher-protocol socket for tests: records every message and waits for the ones asked for. */
export class PushSocket {
  readonly messages: PushMessage[] = [];
  socketId = "";
  private waiters: { match: (m: PushMessage) => boolean; resolve: (m: PushMessage) => void }[] = [];

  private constructor(private readonly ws: WebSocket) {
    ws.on("message", (raw) => {
      const m = JSON.parse(raw.toString()) as PushMessage;
      if (typeof m.data === "string") {
        try {
          m.data = JSON.parse(m.data);
        } catch {
          // plain text data stays text
        }
      }
      this.messages.push(m);
      this.waiters = this.waiters.filter((w) => (w.match(m) ? (w.resolve(m), false) : true));
    });
  }

  static async open(baseUrl: string, key = "vorn-local-key"): Promise<PushSocket> {
    const ws = new WebSocket(`${baseUrl.replace(/^http/, "ws")}/app/${key}?protocol=7&client=js&version=8.6.0`);
    const socket = new PushSocket(ws);
    const hello = socket.next((m) => m.event === "pusher:connection_established" || m.event === "pusher:error");
    await new Promise<void>((resolve, reject) => {
      ws.once("open", () => resolve());
      ws.once("error", reject);
    });
    const first = await hello;
    if (first.event === "pusher:connection_established") socket.socketId = first.data.socket_id;
    return socket;
  }

  /** The first message (already received or still to come) that matches. */
  next(match: (m: PushMessage) => boolean): Promise<PushMessage> {
    const seen = this.messages.find(match);
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve) => this.waiters.push({ match, resolve }));
  }

  send(event: string, data: unknown, channel?: string): void {
    this.ws.send(JSON.stringify({ event, data, ...(channel ? { channel } : {}) }));
  }

  /**
   * Round trip through the server: every message the server sent this socket
   * before answering this ping has arrived once the pong is here.
   */
  async barrier(): Promise<void> {
    const before = this.messages.length;
    this.send("pusher:ping", {});
    await new Promise<void>((resolve) => {
      const check = () =>
        this.messages.slice(before).some((m) => m.event === "pusher:pong") ? resolve() : setTimeout(check, 5);
      check();
    });
  }

  received(event: string, channel?: string): PushMessage[] {
    return this.messages.filter((m) => m.event === event && (!channel || m.channel === channel));
  }

  closed(): Promise<number> {
    return new Promise((resolve) => this.ws.once("close", (code) => resolve(code)));
  }

  close(): void {
    this.ws.close();
  }
}
