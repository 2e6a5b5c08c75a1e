import http from "node:http";
import type { AddressInfo } from "node:net";
import { WebSocketServer } from "ws";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { CLIENT_EVENTS_PER_SECOND, PushServer } from "../src/push/server.js";
import { signChannel } from "../src/push/signature.js";
import { PushSocket } from "./push-socket.js";

// A push server on its own, with a channel that takes client events and a clock the test moves.
const KEY = "k";
const SECRET = "s";
const CHANNEL = "private-room";
let now = 1_000_000;
let push: PushServer;
let httpServer: http.Server;
let url: string;
const sockets: PushSocket[] = [];

beforeAll(async () => {
  push = new PushServer({
    key: KEY,
    secret: SECRET,
    activityTimeout: 120,
    log: () => {},
    acceptsClientEvents: (channel) => channel === CHANNEL,
    now: () => now,
    mayStay: () => true,
  });
  httpServer = http.createServer();
  const wss = new WebSocketServer({ server: httpServer });
  wss.on("connection", (ws, request) => push.accept(ws, KEY, request.socket));
  await new Promise<void>((resolve) => httpServer.listen(0, "127.0.0.1", resolve));
  url = `http://127.0.0.1:${(httpServer.address() as AddressInfo).port}`;
});
afterAll(async () => {
  for (const s of sockets) s.close();
  push.close();
  await new Promise((resolve) => httpServer.close(resolve));
});

async function joined(channel: string): Promise<PushSocket> {
  const s = await PushSocket.open(url, KEY);
  sockets.push(s);
  s.send("pusher:subscribe", { channel, auth: signChannel(KEY, SECRET, s.socketId, channel) });
  await s.next((m) => m.event === "pusher_internal:subscription_succeeded");
  return s;
}

describe("client events", () => {
  it("relays them to the other sockets on a channel that takes them, at a bounded rate per socket", async () => {
    const a = await joined(CHANNEL);
    const b = await joined(CHANNEL);
    for (let i = 0; i < CLIENT_EVENTS_PER_SECOND; i++) a.send("client-typing", { n: i }, CHANNEL);
    a.send("client-typing", { n: "over" }, CHANNEL);
    await expect(a.next((m) => m.event === "pusher:error")).resolves.toMatchObject({ data: { code: 4301 } });
    await a.barrier();
    await b.barrier();
    expect(b.received("client-typing").map((m) => m.data.n)).toEqual([...Array(CLIENT_EVENTS_PER_SECOND).keys()]);
    expect(a.received("client-typing")).toHaveLength(0);

    now += 1000;
    a.send("client-typing", { n: "later" }, CHANNEL);
    await expect(b.next((m) => m.event === "client-typing" && m.data.n === "later")).resolves.toMatchObject({ channel: CHANNEL });
  });

  it("refuses them on a channel that does not take them", async () => {
    const a = await joined("private-other");
    a.send("client-typing", {}, "private-other");
    await expect(a.next((m) => m.event === "pusher:error")).resolves.toMatchObject({
      data: { message: expect.stringContaining("not enabled") },
    });
  });
});

describe("triggers", () => {
  it("reach every subscriber whole and in order: a burst sent in one stretch, and the event after it", async () => {
    const channel = "private-burst";
    const subscribers = [await joined(channel), await joined(channel)];
    for (let n = 0; n < 50; n++) push.trigger(channel, "card.created", { n });
    await new Promise((resolve) => setImmediate(resolve));
    push.trigger(channel, "card.created", { n: 50 });
    for (const s of subscribers) {
      await s.next((m) => m.event === "card.created" && m.data.n === 50);
      expect(s.received("card.created", channel).map((m) => m.data.n)).toEqual([...Array(51).keys()]);
    }
  });
});
