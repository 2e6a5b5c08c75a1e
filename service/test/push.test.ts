import { createHash, createHmac } from "node:crypto";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { restSigningString } from "../src/push/rest.js";
import { MAX_FRAME_BYTES } from "../src/push/server.js";
import { signChannel } from "../src/push/signature.js";
import { NOTES_DEMO } from "../src/db/seed-notes.js";
import { DEMO, useTestServer } from "./support.js";
import { PushSocket } from "./push-socket.js";

const t = useTestServer({ reset: false });
let owner: { token: string; id: number; enterpriseId: number };
let member: { token: string; id: number };
/** The owner's note shared with the member. */
let sharedNote: number;
const sockets: PushSocket[] = [];

beforeAll(async () => {
  const o = await t.signIn(DEMO.users.owner.email);
  owner = { token: o.token, id: o.body.user.id, enterpriseId: o.body.user.current_enterprise };
  const m = await t.signIn(DEMO.users.member.email);
  member = { token: m.token, id: m.body.user.id };
  sharedNote = (t.server.services.db.prepare("SELECT id FROM notes WHERE uuid = ?").get(NOTES_DEMO.shared) as { id: number }).id;
});
afterAll(() => {
  for (const s of sockets) s.close();
});

async function open(): Promise<PushSocket> {
  const s = await PushSocket.open(t.url);
  sockets.push(s);
  return s;
}

async function authorise(token: string | undefined, socketId: string, channel: string) {
  return t.call("POST", "/api/broadcasting/auth", { token, body: { socket_id: socketId, channel_name: channel } });
}

/** Authorises and subscribes; resolves with the server's answer to the subscription. */
async function subscribe(s: PushSocket, token: string, channel: string) {
  const auth = await authorise(token, s.socketId, channel);
  s.send("pusher:subscribe", { channel, auth: auth.body.auth, channel_data: auth.body.channel_data });
  return s.next(
    (m) => m.channel === channel && (m.event === "pusher_internal:subscription_succeeded" || m.event === "pusher:subscription_error"),
  );
}

describe("connection", () => {
  it("announces the socket id and activity timeout, and answers pings", async () => {
    const s = await open();
    const hello = s.received("pusher:connection_established")[0];
    expect(hello?.data).toEqual({ socket_id: expect.stringMatching(/^\d+\.\d+$/), activity_timeout: expect.any(Number) });
    s.send("pusher:ping", {});
    await expect(s.next((m) => m.event === "pusher:pong")).resolves.toBeTruthy();
  });

  it("refuses an unknown application key", async () => {
    const s = await PushSocket.open(t.url, "not-our-key");
    sockets.push(s);
    expect(s.received("pusher:error")[0]?.data).toMatchObject({ code: 4001 });
  });
});

describe("/broadcasting/auth", () => {
  it("signs the caller's own user channel with the push secret", async () => {
    const channel = `private-dev.user.${owner.id}`;
    const answer = await authorise(owner.token, "123.456", channel);
    expect(answer.status).toBe(200);
    expect(answer.body.auth).toBe(signChannel("vorn-local-key", t.server.services.settings.pushSecret, "123.456", channel));
  });

  it.each([
    ["another user's channel", () => `private-dev.user.${member.id}`],
    ["another user's session channel", () => `private-dev.user.${member.id}.session.1`],
    ["another user's company-user channel", () => `private-dev.enterprise.${owner.enterpriseId}.user.${member.id}`],
    ["a company the caller is not in", () => `private-dev.enterprise.999`],
    ["a name without the deployment tag", () => `private-user.${owner.id}`],
    ["a name with another deployment tag", () => `private-prod.user.${owner.id}`],
    ["an unknown kind of channel", () => `private-dev.something.${owner.id}`],
  ])("refuses %s", async (_what, name) => {
    const answer = await authorise(owner.token, "123.456", name());
    expect(answer.status).toBe(403);
    expect(answer.body).toEqual({ message: expect.any(String) });
  });

  it("wants a bearer token", async () => {
    expect((await authorise(undefined, "123.456", `private-dev.user.${owner.id}`)).status).toBe(401);
  });

  it("signs the company channels of a member and presence with the member's data", async () => {
    for (const channel of [
      `private-dev.enterprise.${owner.enterpriseId}`,
      `private-dev.enterprise.${owner.enterpriseId}.user.${owner.id}`,
    ]) {
      expect((await authorise(owner.token, "1.2", channel)).status).toBe(200);
    }
    const presence = await authorise(owner.token, "1.2", `presence-dev.enterprise.${owner.enterpriseId}.note.${sharedNote}`);
    expect(JSON.parse(presence.body.channel_data)).toMatchObject({ user_id: owner.id, user_info: { name: DEMO.users.owner.name } });
  });
});

describe("subscriptions", () => {
  it("refuses a private subscription whose signature is wrong or missing", async () => {
    const s = await open();
    const channel = `private-dev.user.${owner.id}`;
    s.send("pusher:subscribe", { channel, auth: signChannel("vorn-local-key", "wrong-secret", s.socketId, channel) });
    const refusal = await s.next((m) => m.event === "pusher:subscription_error");
    expect(refusal).toMatchObject({ channel, data: { type: "AuthError", status: 401 } });
    // The refusal body of /broadcasting/auth reaches the socket as a subscription without `auth`.
    s.send("pusher:subscribe", { channel: `private-dev.user.${member.id}`, message: "Canal não permitido." });
    await s.next((m) => m.event === "pusher:subscription_error" && m.channel === `private-dev.user.${member.id}`);
    expect(s.received("pusher_internal:subscription_succeeded")).toHaveLength(0);
  });

  it("refuses a signature made for another socket", async () => {
    const a = await open();
    const b = await open();
    const channel = `private-dev.user.${owner.id}`;
    const auth = await authorise(owner.token, a.socketId, channel);
    b.send("pusher:subscribe", { channel, auth: auth.body.auth });
    await expect(b.next((m) => m.channel === channel)).resolves.toMatchObject({ event: "pusher:subscription_error" });
  });

  it("does not deliver an event to the socket whose request caused it (X-Socket-ID)", async () => {
    const a = await open();
    const b = await open();
    const channel = `private-dev.user.${owner.id}`;
    expect((await subscribe(a, owner.token, channel)).event).toBe("pusher_internal:subscription_succeeded");
    expect((await subscribe(b, owner.token, channel)).event).toBe("pusher_internal:subscription_succeeded");

    const answer = await t.call("POST", "/api/user-theme", {
      token: owner.token,
      body: { theme: "dark" },
      headers: { "X-Socket-ID": a.socketId },
    });
    expect(answer.status).toBe(200);
    const got = await b.next((m) => m.event === "user.preference.updated");
    expect(got).toMatchObject({ channel, data: { type: "theme", value: "dark" } });
    await a.barrier();
    expect(a.received("user.preference.updated")).toHaveLength(0);
  });

  it("tracks presence members; client events are refused on channels that do not take them", async () => {
    const channel = `presence-dev.enterprise.${owner.enterpriseId}.note.${sharedNote}`;
    const a = await open();
    const b = await open();
    const first = await subscribe(a, owner.token, channel);
    expect(first.data.presence).toMatchObject({ count: 1, ids: [String(owner.id)] });
    const second = await subscribe(b, member.token, channel);
    expect(second.data.presence.count).toBe(2);
    expect(second.data.presence.hash[String(owner.id)]).toMatchObject({ name: DEMO.users.owner.name });
    await expect(a.next((m) => m.event === "pusher_internal:member_added")).resolves.toMatchObject({
      data: { user_id: member.id },
    });

    a.send("client-typing", { typing: true }, channel);
    await expect(a.next((m) => m.event === "pusher:error")).resolves.toMatchObject({
      data: { message: expect.stringContaining("not enabled") },
    });
    await b.barrier();
    expect(b.received("client-typing")).toHaveLength(0);

    b.send("pusher:unsubscribe", { channel });
    await expect(a.next((m) => m.event === "pusher_internal:member_removed")).resolves.toMatchObject({
      data: { user_id: member.id },
    });
  });

  it("closes a socket that sends a frame over the size cap", async () => {
    const s = await open();
    const closed = s.closed();
    s.send("pusher:ping", { padding: "x".repeat(MAX_FRAME_BYTES + 1) });
    expect(await closed).toBe(1009);
  });

  it("refuses client events outside a subscribed private or presence channel", async () => {
    const s = await open();
    s.send("client-x", {}, "dev.public-room");
    await expect(s.next((m) => m.event === "pusher:error")).resolves.toBeTruthy();
  });

  it("delivers test-mode triggers to every subscriber except the one named", async () => {
    const a = await open();
    const b = await open();
    const channel = `private-dev.enterprise.${owner.enterpriseId}`;
    await subscribe(a, owner.token, channel);
    await subscribe(b, member.token, channel);
    const answer = await t.call("POST", "/api/__test/push", {
      body: { channel: `private-enterprise.${owner.enterpriseId}`, event: "environment.created", data: { id: 1 }, except_socket_id: b.socketId },
    });
    expect(answer.body).toEqual({ channel, delivered_to: 1 });
    await expect(a.next((m) => m.event === "environment.created")).resolves.toMatchObject({ data: { id: 1 } });
    await b.barrier();
    expect(b.received("environment.created")).toHaveLength(0);
  });

  it("holds a channel's subscription answers in test mode: nothing arrives until they are released", async () => {
    const s = await open();
    const channel = `private-dev.user.${owner.id}`;
    await t.call("POST", "/api/__test/push/hold-subscriptions", { body: { channel: `private-user.${owner.id}` } });
    const answered = subscribe(s, owner.token, channel);
    await s.barrier();
    const held = await t.call("GET", `/api/__test/push/hold-subscriptions?channel=${channel}`);
    expect(held.body).toEqual({ channel, socket_ids: [s.socketId] });
    // other sockets of this file hold the channel already; this one must not get the event
    await t.call("POST", "/api/__test/push", { body: { channel, event: "in.the.gap", data: {} } });
    expect((await t.call("DELETE", "/api/__test/push/hold-subscriptions")).body).toEqual({ released: 1 });
    await expect(answered).resolves.toMatchObject({ event: "pusher_internal:subscription_succeeded" });
    await t.call("POST", "/api/__test/push", { body: { channel, event: "after.the.gap", data: {} } });
    await expect(s.next((m) => m.event === "after.the.gap")).resolves.toBeTruthy();
    expect(s.received("in.the.gap")).toHaveLength(0);
  });
});

describe("HTTP trigger API", () => {
  function signed(body: string, secret: string, timestamp = Math.floor(Date.now() / 1000)) {
    const query: Record<string, string> = {
      auth_key: "vorn-local-key",
      auth_timestamp: String(timestamp),
      auth_version: "1.0",
      body_md5: createHash("md5").update(body).digest("hex"),
    };
    const path = "/apps/vorn-local/events";
    query.auth_signature = createHmac("sha256", secret).update(restSigningString("POST", path, query)).digest("hex");
    return `${t.url}${path}?${new URLSearchParams(query)}`;
  }

  it("triggers an event for a request signed with the push secret, and refuses others", async () => {
    const s = await open();
    const channel = `private-dev.enterprise.${owner.enterpriseId}`;
    await subscribe(s, owner.token, channel);
    const body = JSON.stringify({ name: "card.moved", channels: [channel], data: JSON.stringify({ card_id: 7 }) });
    const post = (url: string, text = body) => fetch(url, { method: "POST", headers: { "Content-Type": "application/json" }, body: text });

    expect((await post(signed(body, "not-the-secret"))).status).toBe(401);
    expect((await post(signed(body, t.server.services.settings.pushSecret), body.replace("7", "8"))).status).toBe(401);
    expect((await post(signed(body, t.server.services.settings.pushSecret, 1_000))).status).toBe(401);
    expect((await post(signed(body, t.server.services.settings.pushSecret))).status).toBe(200);
    await expect(s.next((m) => m.event === "card.moved")).resolves.toMatchObject({ channel, data: { card_id: 7 } });
  });
});
