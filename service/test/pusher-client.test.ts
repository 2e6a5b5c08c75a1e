import PusherImport from "pusher-js";
import type { Channel, ChannelAuthorizationCallback, ChannelAuthorizationHandler, PresenceChannel } from "pusher-js";
import { afterAll, expect, it } from "vitest";
import { DEMO, useTestServer } from "./support.js";

// pusher-js ships CommonJS typed as an ES module: at run time the default import is the class itself.
const Pusher = PusherImport as unknown as (typeof PusherImport)["default"];

const t = useTestServer({ reset: false });
let pusher: InstanceType<typeof Pusher>;
let second: InstanceType<typeof Pusher> | undefined;

afterAll(() => {
  pusher?.disconnect();
  second?.disconnect();
});

/** A client as the page makes it: POST /broadcasting/auth with the bearer token, the JSON answer handed over. */
function connect(token: string) {
  const port = Number(new URL(t.url).port);
  return new Pusher("vorn-local-key", {
    cluster: "mt1",
    wsHost: "127.0.0.1",
    wsPort: port,
    wssPort: port,
    forceTLS: false,
    enabledTransports: ["ws"],
    channelAuthorization: {
      endpoint: "",
      transport: "ajax",
      customHandler: (params: Parameters<ChannelAuthorizationHandler>[0], callback: ChannelAuthorizationCallback) => {
        fetch(`${t.url}/api/broadcasting/auth`, {
          method: "POST",
          headers: { "Content-Type": "application/json", Authorization: `Bearer ${token}`, "X-Enterprise-Id": DEMO.enterprise.uuid },
          body: JSON.stringify({ socket_id: params.socketId, channel_name: params.channelName }),
        })
          .then((answer) => answer.json())
          .then((json) => callback(null, json), (error: Error) => callback(error, null));
      },
    },
  });
}

function until<T>(register: (done: (value: T) => void, fail: (e: unknown) => void) => void): Promise<T> {
  return new Promise(register);
}

/** The page's own library against the stand-in: connect, private and presence channels, a triggered event. */
it("a pusher-js client subscribes to a private and a presence channel and receives triggered events", async () => {
  const { token, body } = await t.signIn(DEMO.users.owner.email);
  const userId: number = body.user.id;
  const enterpriseId: number = body.user.current_enterprise;

  pusher = connect(token);
  await until<void>((done) => pusher.connection.bind("connected", () => done()));
  expect(pusher.connection.socket_id).toMatch(/^\d+\.\d+$/);

  const subscribed = (channel: Channel) =>
    until<unknown>((done, fail) => {
      channel.bind("pusher:subscription_succeeded", done);
      channel.bind("pusher:subscription_error", fail);
    });
  const userChannel = pusher.subscribe(`private-dev.user.${userId}`);
  const noteChannel = pusher.subscribe(`presence-dev.enterprise.${enterpriseId}.note.1`) as PresenceChannel;
  await Promise.all([subscribed(userChannel), subscribed(noteChannel)]);
  expect(noteChannel.members.count).toBe(1);
  expect(noteChannel.members.me).toMatchObject({ id: userId, info: { name: DEMO.users.owner.name } });

  // An event caused by an API call of another page (no X-Socket-ID of ours).
  const pushed = until<unknown>((done) => userChannel.bind("user.preference.updated", done));
  await t.call("POST", "/api/user-language", { token, body: { language: "en" } });
  await expect(pushed).resolves.toEqual({ type: "language", value: "en" });

  // A test-mode trigger on the presence channel.
  const onNote = until<unknown>((done) => noteChannel.bind("note.updated", done));
  await t.call("POST", "/api/__test/push", {
    body: { channel: `presence-enterprise.${enterpriseId}.note.1`, event: "note.updated", data: { id: 1, title: "Ata" } },
  });
  await expect(onNote).resolves.toEqual({ id: 1, title: "Ata" });

  // A channel the user may not see ends in a subscription error.
  const foreign = pusher.subscribe(`private-dev.user.${userId + 1}`);
  await expect(subscribed(foreign)).rejects.toMatchObject({ type: "AuthError" });
});

it("a pusher-js client hears that a subscription ended with the access, and is refused when it asks again", async () => {
  const owner = await t.signIn(DEMO.users.owner.email);
  const member = await t.signIn(DEMO.users.member.email);
  const db = t.server.services.db;
  const finance = db.prepare("SELECT id FROM environments WHERE uuid = ?").pluck().get(DEMO.environments.finance.uuid) as number;
  second = connect(member.token);
  await until<void>((done) => second!.connection.bind("connected", () => done()));
  const channel = second.subscribe(`private-dev.enterprise.${member.body.user.current_enterprise}.environment.${finance}`);
  await until<unknown>((done) => channel.bind("pusher:subscription_succeeded", done));

  const ended = until<unknown>((done) => channel.bind("pusher:subscription_error", done));
  const removal = await t.call("POST", "/api/permission-environment/delete", {
    token: owner.token,
    headers: { "X-Enterprise-Id": DEMO.enterprise.uuid },
    body: { environment_id: finance, user_id: member.body.user.id },
  });
  expect(removal.status).toBe(200);
  await expect(ended).resolves.toEqual({ type: "AuthError", error: "Access revoked", status: 403 });

  // What the page's retry does: the channel is no longer subscribed, and asking again is refused.
  channel.subscribed = false;
  const refused = until<unknown>((done) => channel.bind("pusher:subscription_error", done));
  channel.subscribe();
  await expect(refused).resolves.toMatchObject({ type: "AuthError", status: 401 });
});
