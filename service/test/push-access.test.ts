import { randomUUID } from "node:crypto";
import { beforeEach, describe, expect, it } from "vitest";
import { NOTES_DEMO } from "../src/db/seed-notes.js";
import type { PushSocket } from "./push-socket.js";
import { DEMO, companyHeaders as scope, pushSocketsEachTest, signInEachTest, sqlOf, useTestServer } from "./support.js";

const t = useTestServer();
const { tokens, ids } = signInEachTest(t, ["owner", "manager", "member"]);
const { socketOn } = pushSocketsEachTest(t);
const sql = sqlOf(t);

type Person = "owner" | "manager" | "member" | "newcomer" | "outsider";
const people: Record<Person, { token: string; id: number }> = {} as never;

/** A verified account with the demo password, written straight into the database; in Demo as a plain member or in a company of its own. */
async function account(name: string, inDemo: boolean) {
  const stamp = "2026-01-01 00:00:00";
  const hash = sql.one<{ password_hash: string }>("SELECT password_hash FROM users WHERE email = ?", DEMO.users.owner.email).password_hash;
  const email = `${randomUUID()}@example.test`;
  const db = sql.db();
  const userId = Number(
    db
      .prepare("INSERT INTO users (uuid, name, email, password_hash, email_verified_at, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)")
      .run(randomUUID(), name, email, hash, stamp, stamp, stamp).lastInsertRowid,
  );
  const companyId = inDemo
    ? demoId()
    : Number(
        db
          .prepare("INSERT INTO enterprises (uuid, name, ddi, owner_id, created_at, updated_at) VALUES (?, 'Outra', '+55', ?, ?, ?)")
          .run(randomUUID(), userId, stamp, stamp).lastInsertRowid,
      );
  db.prepare("INSERT INTO enterprise_members (enterprise_id, user_id, role, created_at) VALUES (?, ?, ?, ?)").run(companyId, userId, inDemo ? "member" : "owner", stamp);
  return { token: (await t.signIn(email)).token, id: userId };
}

const demoId = () => sql.one<{ id: number }>("SELECT id FROM enterprises WHERE uuid = ?", DEMO.enterprise.uuid).id;
const envOf = (uuid: string) => sql.one<{ id: number; uuid: string }>("SELECT id, uuid FROM environments WHERE uuid = ?", uuid);
const noteId = (uuid: string) => sql.one<{ id: number }>("SELECT id FROM notes WHERE uuid = ?", uuid).id;
const chatId = (name: string) => sql.one<{ id: number }>("SELECT id FROM chats WHERE name = ?", name).id;
/** Fernanda Rocha: a lead of a members-only board whose card names someone other than the member. */
const fernanda = () =>
  sql.one<{ id: number; environment_id: number; conversation_id: number }>(
    "SELECT c.id, n.environment_id, v.id AS conversation_id FROM wp_contacts c JOIN wp_numbers n ON n.id = c.wp_number_id JOIN wp_conversations v ON v.contact_id = c.id WHERE c.name = 'Fernanda Rocha'",
  );

const get = (who: Person, path: string) => t.call("GET", `/api${path}`, { token: people[who].token, headers: scope });
const status = async (who: Person, path: string) => (await get(who, path)).status;
/** What HTTP gives of a person's own stream: only that person reads it. */
const isSelf = async (who: Person, userId: number) => ((await get(who, "/auth/me")).body.id === userId ? 200 : 403);
const authorise = (who: Person, channel: string) =>
  t.call("POST", "/api/broadcasting/auth", { token: people[who].token, body: { socket_id: "1.1", channel_name: channel } });

beforeEach(async () => {
  for (const who of ["owner", "manager", "member"] as const) people[who] = { token: tokens[who], id: ids[who] };
  people.newcomer = await account("Paula Nova", true);
  people.outsider = await account("Otávio Fora", false);
});

describe("every channel grants only what the HTTP route reading the same thing grants", () => {
  /** Each kind of channel with a real name, and the GET route that reads what it carries. */
  const rows: [string, () => Promise<string>, (who: Person) => Promise<number>][] = [
    ["the company", async () => `private-dev.enterprise.${demoId()}`, (who) => status(who, "/enterprise/preferences")],
    [
      "the member's company-user channel",
      async () => `private-dev.enterprise.${demoId()}.user.${people.member.id}`,
      async (who) => ((await isSelf(who, people.member.id)) === 200 ? status(who, "/enterprise/preferences") : 403),
    ],
    ["the member's user channel", async () => `private-dev.user.${people.member.id}`, (who) => isSelf(who, people.member.id)],
    [
      "the member's session",
      async () => {
        const sessions = (await get("member", "/user-sessions")).body.data as { id: number; current: boolean }[];
        return `private-dev.user.${people.member.id}.session.${sessions.find((s) => s.current)!.id}`;
      },
      async (who) => ((await isSelf(who, people.member.id)) === 200 ? 200 : 403),
    ],
    ["a public board", async () => `private-dev.enterprise.${demoId()}.environment.${envOf(DEMO.environments.product.uuid).id}`, (who) => status(who, `/environment/${DEMO.environments.product.uuid}/uuid`)],
    ["a private board", async () => `private-dev.enterprise.${demoId()}.environment.${envOf(DEMO.environments.finance.uuid).id}`, (who) => status(who, `/environment/${DEMO.environments.finance.uuid}/uuid`)],
    [
      "a lead's thread",
      async () => `private-dev.enterprise.${demoId()}.wp.${fernanda().conversation_id}`,
      (who) => status(who, `/environment/${fernanda().environment_id}/wp/contact/${fernanda().id}/messages`),
    ],
    ["a shared note", async () => `presence-dev.enterprise.${demoId()}.note.${noteId(NOTES_DEMO.shared)}`, (who) => status(who, `/note/${noteId(NOTES_DEMO.shared)}`)],
    ["the owner's own note", async () => `presence-dev.enterprise.${demoId()}.note.${noteId(NOTES_DEMO.plan)}`, (who) => status(who, `/note/${noteId(NOTES_DEMO.plan)}`)],
    ["the company's chat", async () => `private-dev.chat.${chatId("Geral")}`, (who) => status(who, `/chats/${chatId("Geral")}/messages`)],
    ["a private chat channel", async () => `private-dev.chat.${chatId("Liderança")}`, (who) => status(who, `/chats/${chatId("Liderança")}/messages`)],
  ];

  it.each(rows)("%s", async (_kind, channelOf, http) => {
    const channel = await channelOf();
    const answers: Record<string, [number, number]> = {};
    for (const who of ["owner", "manager", "member", "newcomer", "outsider"] as const) {
      answers[who] = [(await authorise(who, channel)).status, await http(who)];
    }
    // The channel may refuse more than HTTP, never less.
    const leaks = Object.entries(answers).filter(([, [push, read]]) => push === 200 && read !== 200);
    expect(leaks).toEqual([]);
    expect(Object.values(answers).some(([push]) => push === 200)).toBe(true);
  });
});

/** The sockets of one person on the company channel and on their own company-user channel. */
async function companySockets(who: "owner" | "manager" | "member") {
  const company = await socketOn(tokens[who], `private-dev.enterprise.${demoId()}`);
  const own = await socketOn(tokens[who], `private-dev.enterprise.${demoId()}.user.${ids[who]}`);
  return { company, own };
}

async function settled(...sockets: PushSocket[]) {
  for (const s of sockets) await s.barrier();
}

describe("the company channel carries only what every member may read", () => {
  it("gives a lead's new message, with its contact and text, only to those who may read the thread", async () => {
    const manager = await companySockets("manager");
    const member = await companySockets("member");
    await t.call("POST", "/api/__test/wp/inbound", { body: { conversation_id: fernanda().conversation_id, content: "Quero o plano anual" } });
    const got = await manager.own.next((m) => m.event === "wp.conversation.new_message");
    expect(got.data).toMatchObject({ contact: { name: "Fernanda Rocha" }, last_message: { content: "Quero o plano anual" } });
    await settled(manager.company, member.company, member.own);
    expect([...manager.company.received("wp.conversation.new_message"), ...member.company.received("wp.conversation.new_message"), ...member.own.received("wp.conversation.new_message")]).toEqual([]);
  });

  it("tells a private board's changes to its readers only", async () => {
    const manager = await companySockets("manager");
    const member = await companySockets("member");
    const finance = envOf(DEMO.environments.finance.uuid);
    const answer = await t.call("PUT", "/api/environment/color/emoji", { token: tokens.owner, headers: scope, body: { id: finance.id, color: "#111111" } });
    expect(answer.status).toBe(200);
    const got = await member.own.next((m) => m.event === "environment.updated");
    expect(got.data.environment).toMatchObject({ id: finance.id, name: DEMO.environments.finance.name });
    await settled(manager.company, manager.own, member.company);
    expect([...manager.company.received("environment.updated"), ...manager.own.received("environment.updated"), ...member.company.received("environment.updated")]).toEqual([]);
  });
});

describe("a subscription ends with the access it was signed for", () => {
  const revoked = (s: PushSocket, channel: string) =>
    s.next((m) => m.event === "pusher:subscription_error" && m.channel === channel);

  it("takes the member off a board she was removed from, and no card of it reaches her", async () => {
    const finance = envOf(DEMO.environments.finance.uuid);
    const channel = `private-dev.enterprise.${demoId()}.environment.${finance.id}`;
    const member = await socketOn(tokens.member, channel);
    const removal = await t.call("POST", "/api/permission-environment/delete", { token: tokens.owner, headers: scope, body: { environment_id: finance.id, user_id: ids.member } });
    expect(removal.status).toBe(200);
    await expect(revoked(member, channel)).resolves.toMatchObject({ data: { type: "AuthError", status: 403 } });
    expect(t.server.services.push.subscribers(channel)).not.toContain(member.socketId);
    t.server.services.trigger(channel, "card.updated", { card: { title: "Folha de julho" } });
    await member.barrier();
    expect(member.received("card.updated")).toEqual([]);
    expect((await authorise("member", channel)).status).toBe(403);
  });

  it("keeps a subscription whose access was changed but not lost", async () => {
    const finance = envOf(DEMO.environments.finance.uuid);
    const channel = `private-dev.enterprise.${demoId()}.environment.${finance.id}`;
    const member = await socketOn(tokens.member, channel);
    const change = await t.call("POST", "/api/permission-environment", { token: tokens.owner, headers: scope, body: { environment_id: finance.id, user_id: ids.member, permission: "comment" } });
    expect(change.status).toBe(200);
    await member.barrier();
    expect(member.received("pusher:subscription_error")).toEqual([]);
    expect(t.server.services.push.subscribers(channel)).toContain(member.socketId);
  });

  it("takes the member out of a note's viewers when it is no longer shared with her", async () => {
    const note = noteId(NOTES_DEMO.shared);
    const channel = `presence-dev.enterprise.${demoId()}.note.${note}`;
    const presence = async (who: "owner" | "member") => {
      const s = await socketOn(tokens[who], "private-dev.user." + ids[who]);
      const auth = await t.call("POST", "/api/broadcasting/auth", { token: tokens[who], body: { socket_id: s.socketId, channel_name: channel } });
      s.send("pusher:subscribe", { channel, auth: auth.body.auth, channel_data: auth.body.channel_data });
      await s.next((m) => m.event === "pusher_internal:subscription_succeeded" && m.channel === channel);
      return s;
    };
    const owner = await presence("owner");
    const member = await presence("member");
    await owner.next((m) => m.event === "pusher_internal:member_added");
    const unshare = await t.call("DELETE", `/api/note/${note}/user/${ids.member}`, { token: tokens.owner, headers: scope });
    expect(unshare.status).toBe(200);
    await revoked(member, channel);
    await expect(owner.next((m) => m.event === "pusher_internal:member_removed")).resolves.toMatchObject({ data: { user_id: ids.member } });
  });

  it("takes a session's channel away when the session is ended from another one", async () => {
    const other = await t.signIn(DEMO.users.member.email);
    const sessions = (await t.call("GET", "/api/user-sessions", { token: other.token })).body.data as { id: number; current: boolean }[];
    const ended = sessions.find((s) => s.current)!.id;
    const channel = `private-dev.user.${ids.member}.session.${ended}`;
    const socket = await socketOn(other.token, channel);
    expect((await t.call("DELETE", `/api/user-sessions/${ended}`, { token: tokens.member })).status).toBe(200);
    await revoked(socket, channel);
  });

  it("takes a removed person off the company's channels", async () => {
    const manager = await companySockets("manager");
    const removal = await t.call("DELETE", `/api/enterprise/members-enterprise/${ids.manager}`, { token: tokens.owner, headers: scope });
    expect(removal.status).toBe(200);
    // Told on the channel first, then taken off it.
    await manager.own.next((m) => m.event === "enterprise.role.updated");
    await revoked(manager.company, `private-dev.enterprise.${demoId()}`);
    await revoked(manager.own, `private-dev.enterprise.${demoId()}.user.${ids.manager}`);
  });
});
