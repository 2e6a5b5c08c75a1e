import { describe, expect, it } from "vitest";
import { PushSocket } from "./push-socket.js";
import { DEMO, useTestServer, signInEachTest, companyHeaders as scope } from "./support.js";

const t = useTestServer();
const { tokens } = signInEachTest(t, ["owner", "manager", "member"]);

const as = (who: keyof typeof tokens, method: string, path: string, body?: unknown, headers: Record<string, string> = scope) =>
  t.call(method, `/api${path}`, { token: tokens[who], body, headers });

async function form(who: keyof typeof tokens, path: string, fields: [string, string | Blob, string?][], headers: Record<string, string> = scope) {
  const body = new FormData();
  for (const [name, value, filename] of fields) {
    if (typeof value === "string") body.append(name, value);
    else body.append(name, value, filename);
  }
  const answer = await fetch(`${t.url}/api${path}`, { method: "POST", headers: { Authorization: `Bearer ${tokens[who]}`, ...headers }, body });
  return { status: answer.status, body: (await answer.json()) as any };
}

/** The seeded chats of a person, by name. */
async function chatsOf(who: keyof typeof tokens): Promise<Record<string, any>> {
  const { body } = await as(who, "GET", "/chats/directories");
  const all = [...body.data.favorites, ...body.data.channel, ...body.data.environments, ...body.data.directs];
  return Object.fromEntries(all.map((c: any) => [c.name, c]));
}

describe("chat lists and records", () => {
  it("lists the user's chats by group with unread counts and the chat channel", async () => {
    const { status, body } = await as("member", "GET", "/chats");
    expect(status).toBe(200);
    const names = (list: any[]) => list.map((c) => c.name).sort();
    expect(names(body.data.favorites)).toEqual([DEMO.users.owner.name]);
    expect(names(body.data.channel)).toEqual(["Geral"]);
    expect(body.data.environments.length).toBeGreaterThan(0);
    const general = body.data.channel[0];
    expect(general.kind).toBe("enterprise");
    expect(general.unread_messages).toBe(2);
    expect(general.ws_channel.name).toBe(`private-chat.${general.id}`);
    // the private channel of the leaders is not the member's
    expect(JSON.stringify(body)).not.toContain("Liderança");
  });

  it("a chat of another company, or the company picked only by the header, is not found", async () => {
    const leadership = (await chatsOf("owner"))["Liderança"];
    expect((await as("member", "GET", `/chats/${leadership.id}`)).status).toBe(404);
    // without the header no company is chosen; with another company's uuid the token's membership decides
    expect((await as("owner", "GET", `/chats/${leadership.id}`, undefined, {})).status).toBe(400);
    const other = await as("owner", "GET", `/chats/${leadership.id}`, undefined, { "X-Enterprise-Id": "00000000-0000-4000-8000-000000000000" });
    expect(other.status).toBe(404);
  });

  it("cursor paging keeps its place while new messages arrive", async () => {
    const general = (await chatsOf("owner"))["Geral"];
    const first = await as("owner", "GET", `/chats/${general.id}/messages?per_page=2`);
    const page = first.body.data.paginate;
    expect(page.data.map((m: any) => m.id)).toEqual([...page.data.map((m: any) => m.id)].sort((a: number, b: number) => a - b));
    await form("manager", `/chats/${general.id}/messages`, [["content[text]", "nova"]]);
    const older = await as("owner", "GET", `/chats/${general.id}/messages?per_page=2&before_id=${page.data[0].id}`);
    const ids = older.body.data.paginate.data.map((m: any) => m.id);
    expect(ids.every((id: number) => id < page.data[0].id)).toBe(true);
    expect(ids).toHaveLength(2);
  });
});

describe("environment chats and mentions", () => {
  const environmentId = (uuid: string) =>
    t.server.app.services.db.prepare("SELECT id FROM environments WHERE uuid = ?").pluck().get(uuid) as number;

  it("opens an environment's chat only for people who see the board, and lists who can be mentioned there", async () => {
    const finance = environmentId(DEMO.environments.finance.uuid);
    const opened = await as("owner", "GET", `/environment/${finance}/chat`);
    expect(opened.status).toBe(200);
    expect(opened.body.data).toMatchObject({ kind: "environment", name: DEMO.environments.finance.name });
    expect((await as("owner", "GET", `/environment/${finance}/chat`)).body.data.id).toBe(opened.body.data.id);
    expect((await as("manager", "GET", `/environment/${finance}/chat`)).status).toBe(404);
    expect((await as("manager", "GET", `/chats/${opened.body.data.id}`)).status).toBe(404);

    const names = (await as("owner", "GET", `/environment/${finance}/mentionable-users`)).body.map((u: any) => u.name).sort();
    expect(names).toEqual([DEMO.users.member.name, DEMO.users.owner.name].sort());
    const product = (await as("manager", "GET", `/environment/${environmentId(DEMO.environments.product.uuid)}/mentionable-users`)).body;
    expect(product[0]).toMatchObject({ id: expect.any(Number), name: expect.any(String), icon: { letter: expect.any(String) } });
  });
});

describe("sending and the posting rule", () => {
  it("stores text, files, a voice note and mentions from one form", async () => {
    const direct = (await chatsOf("member"))[DEMO.users.owner.name];
    const answer = await form("member", `/chats/${direct.id}/messages`, [
      ["content[text]", "olha @Olívia Dono"],
      ["content[medias][]", new Blob(["a"], { type: "text/plain" }), "a.txt"],
      ["content[medias][]", new Blob(["bb"], { type: "image/png" }), "b.png"],
      ["content[audio]", new Blob(["ccc"], { type: "audio/webm" }), "audio.webm"],
      ["content[audio_duration]", "0"],
      ["content[mentions][]", String((await as("owner", "GET", "/auth/me")).body.user?.id ?? 1)],
    ]);
    expect(answer.status).toBe(201);
    const message = answer.body.data;
    expect(message.content.medias.map((m: any) => [m.name, m.size])).toEqual([["a.txt", 1], ["b.png", 2]]);
    expect(message.content.audio).toMatchObject({ duration: 0, size: 3 });
    // a text file is served as a download, never as a page
    const file = await fetch(message.content.medias[0].url);
    expect(file.headers.get("content-type")).toBe("application/octet-stream");
    expect(file.headers.get("content-disposition")).toMatch(/^attachment/);
  });

  it("refuses members who are not in the chat, a blocked chat, members of an admins-only channel and a foreign reply parent", async () => {
    const ownerChats = await chatsOf("owner");
    const leadership = ownerChats["Liderança"];
    const general = ownerChats["Geral"];
    expect((await form("member", `/chats/${leadership.id}/messages`, [["content[text]", "oi"]])).status).toBe(404);
    expect((await as("member", "POST", `/chats/${leadership.id}/typing`, { is_typing: true })).status).toBe(404);

    expect((await as("owner", "PATCH", `/chats/${general.id}/settings`, { only_admins_can_post: true })).status).toBe(200);
    expect((await form("member", `/chats/${general.id}/messages`, [["content[text]", "oi"]])).status).toBe(403);
    expect((await as("member", "POST", `/chats/${general.id}/typing`, { is_typing: true })).status).toBe(403);
    const messages = (await as("member", "GET", `/chats/${general.id}/messages`)).body.data.paginate.data;
    expect((await as("member", "POST", `/chats/messages/${messages[0].id}/reactions`, { emoji: "👍", reacted: true })).status).toBe(403);
    expect((await as("manager", "POST", `/chats/messages/${messages[0].id}/reactions`, { emoji: "🎉", reacted: true })).status).toBe(200);
    // reading stays open to every member
    expect((await as("member", "POST", `/chats/${general.id}/messages/read`, { message_id: messages[0].id })).status).toBe(200);

    const leaderMessages = (await as("owner", "GET", `/chats/${leadership.id}/messages`)).body.data.paginate.data;
    const foreignParent = await form("owner", `/chats/${general.id}/messages`, [["content[text]", "re"], ["parent_id", String(leaderMessages[0].id)]]);
    expect(foreignParent.status).toBe(422);
  });

  it("checks every target of a forward before sending any", async () => {
    const memberChats = await chatsOf("member");
    const ownerChats = await chatsOf("owner");
    // a system line is not forwarded; a message someone wrote is
    const source = (await as("member", "GET", `/chats/${memberChats["Geral"].id}/messages`)).body.data.paginate.data.find((m: any) => !m.system);
    const before = (await as("member", "GET", `/chats/${memberChats[DEMO.users.owner.name].id}/messages`)).body.data.paginate.data.length;
    const refused = await form("member", `/chats/messages/${source.id}/forward`, [
      ["chat_ids[]", String(memberChats[DEMO.users.owner.name].id)],
      ["chat_ids[]", String(ownerChats["Liderança"].id)],
    ]);
    expect(refused.status).toBe(404);
    const after = (await as("member", "GET", `/chats/${memberChats[DEMO.users.owner.name].id}/messages`)).body.data.paginate.data.length;
    expect(after).toBe(before);
    const sent = await form("member", `/chats/messages/${source.id}/forward`, [["chat_ids[]", String(memberChats[DEMO.users.owner.name].id)]]);
    expect(sent.status).toBe(200);
    expect(sent.body.data[0].forwarded_from.text).toBe(source.content.text);
  });

  it("lets only the author edit or delete, within five minutes, and keeps an edit's mentions", async () => {
    const general = (await chatsOf("manager"))["Geral"];
    const sent = (await form("manager", `/chats/${general.id}/messages`, [["content[text]", "rascunho"]])).body.data;
    expect((await as("member", "PUT", `/chats/messages/${sent.id}`, { content: { text: "x" } })).status).toBe(403);
    expect((await as("member", "DELETE", `/chats/messages/${sent.id}`)).status).toBe(403);
    const edited = await as("manager", "PUT", `/chats/messages/${sent.id}`, { content: { text: "final @Mariana" }, mentions: [{ user_id: 3 }, { user_id: 999 }] });
    expect(edited.status).toBe(200);
    expect(edited.body.data.content.text).toBe("final @Mariana");
    expect(edited.body.data.edited_at).not.toBeNull();
    expect(edited.body.data.mentions.every((m: any) => m.user_id !== 999)).toBe(true);
    await t.call("POST", "/api/__test/clock", { body: { advance_seconds: 301 } });
    expect((await as("manager", "PUT", `/chats/messages/${sent.id}`, { content: { text: "tarde" } })).status).toBe(403);
    expect((await as("manager", "DELETE", `/chats/messages/${sent.id}`)).status).toBe(403);
  });
});

async function listen(who: keyof typeof tokens, channel: string): Promise<PushSocket> {
  const socket = await PushSocket.open(t.url);
  const auth = await as(who, "POST", "/broadcasting/auth", { socket_id: socket.socketId, channel_name: channel }, {});
  socket.send("pusher:subscribe", { channel, auth: auth.body.auth });
  await socket.next((m) => m.channel === channel && m.event === "pusher_internal:subscription_succeeded");
  return socket;
}

/** The company-user channel of a demo person in the demo company. */
function personalChannel(who: keyof typeof tokens): string {
  const db = t.server.app.services.db;
  const companyId = db.prepare("SELECT id FROM enterprises WHERE uuid = ?").pluck().get(DEMO.enterprise.uuid) as number;
  const userId = db.prepare("SELECT id FROM users WHERE email = ?").pluck().get(DEMO.users[who].email) as number;
  return `private-dev.enterprise.${companyId}.user.${userId}`;
}

describe("chat channels", () => {
  it("tells the chat's channel and each member's company-user channel", async () => {
    const general = (await chatsOf("owner"))["Geral"];
    const onChat = await listen("member", `private-dev.chat.${general.id}`);
    const personal = await listen("member", personalChannel("member"));
    const sent = await form("owner", `/chats/${general.id}/messages`, [["content[text]", "olá"]]);
    expect((await onChat.next((m) => m.event === "chat.message.sent")).data.data.id).toBe(sent.body.data.id);
    const received = await personal.next((m) => m.event === "chat.message.received");
    expect(received.data.data).toMatchObject({ id: general.id, unread_messages: 3, enterprise_uuid: DEMO.enterprise.uuid });

    await as("owner", "POST", `/chats/${general.id}/typing`, { is_typing: true });
    const typing = await onChat.next((m) => m.event === "chat.user.typing");
    expect(typing.data.data).toMatchObject({ chat_id: general.id, is_typing: true, user_name: DEMO.users.owner.name });

    const memberId = Number(personalChannel("member").split(".").pop());
    expect((await as("owner", "DELETE", `/chats/${general.id}/members/${memberId}`)).status).toBe(200);
    const removed = await personal.next((m) => m.event === "chat.membership.removed");
    expect(removed.data.data).toEqual({ chat_id: general.id, reason: "removed" });
    expect((await onChat.next((m) => m.event === "chat.member.removed")).data.data).toEqual({ chat_id: general.id, user_id: memberId });
    onChat.close();
    personal.close();
  });

  it("echoes the sender's client id in the answer and on the chat's channel, and refuses a malformed one", async () => {
    const general = (await chatsOf("owner"))["Geral"];
    const onChat = await listen("member", `private-dev.chat.${general.id}`);
    const sent = await form("owner", `/chats/${general.id}/messages`, [["content[text]", "olá"], ["client_id", "temp-1700000000000-abc12345"]]);
    expect(sent.body.data.client_id).toBe("temp-1700000000000-abc12345");
    const pushed = await onChat.next((m) => m.event === "chat.message.sent");
    expect(pushed.data.data).toMatchObject({ id: sent.body.data.id, client_id: "temp-1700000000000-abc12345" });
    const listed = await as("owner", "GET", `/chats/${general.id}/messages`);
    expect(listed.body.data.paginate.data.at(-1).client_id).toBeUndefined();
    const refused = await form("owner", `/chats/${general.id}/messages`, [["content[text]", "x"], ["client_id", "a b;drop"]]);
    expect(refused.status).toBe(422);
    onChat.close();
  });

  it("authorises a chat's channel to its members only", async () => {
    const leadership = (await chatsOf("owner"))["Liderança"];
    const channel = `private-dev.chat.${leadership.id}`;
    const auth = (who: keyof typeof tokens) => as(who, "POST", "/broadcasting/auth", { socket_id: "1.2", channel_name: channel }, {});
    expect((await auth("manager")).status).toBe(200);
    expect((await auth("member")).status).toBe(403);
  });
});

describe("environment chat pushes", () => {
  it("tells nothing of a board's chat to a member who lost the board", async () => {
    const db = t.server.app.services.db;
    const product = db.prepare("SELECT id FROM environments WHERE uuid = ?").pluck().get(DEMO.environments.product.uuid) as number;
    const chat = (await as("owner", "GET", `/environment/${product}/chat`)).body.data;
    expect((await as("member", "GET", `/environment/${product}/chat`)).status).toBe(200);
    // the board turns private without the member
    const memberId = Number(personalChannel("member").split(".").pop());
    db.prepare("UPDATE environments SET permission = 'private' WHERE id = ?").run(product);
    db.prepare("DELETE FROM environment_members WHERE environment_id = ? AND user_id = ?").run(product, memberId);
    const personal = await listen("member", personalChannel("member"));
    expect((await form("owner", `/chats/${chat.id}/messages`, [["content[text]", "plano secreto"]])).status).toBe(201);
    // a later message elsewhere arrives after anything the first one pushed
    const general = (await chatsOf("owner"))["Geral"];
    await form("owner", `/chats/${general.id}/messages`, [["content[text]", "olá"]]);
    await personal.next((m) => m.event === "chat.message.received" && m.data.data.id === general.id);
    expect(personal.received("chat.message.received").map((m) => m.data.data.id)).not.toContain(chat.id);
    personal.close();
  });
});

describe("forwarding and tasks made from messages", () => {
  const db = () => t.server.app.services.db;
  const cardOf = (environmentUuid: string) =>
    db()
      .prepare(
        `SELECT c.id, c.uuid, c.title FROM cards c JOIN card_pivots p ON p.card_id = c.id JOIN environments e ON e.id = p.environment_id
          WHERE e.uuid = ? AND c.deleted_at IS NULL ORDER BY c.id LIMIT 1`,
      )
      .get(environmentUuid) as { id: number; uuid: string; title: string };

  it("refuses a source outside the caller's chats and a target the caller may not post in", async () => {
    const ownerChats = await chatsOf("owner");
    const memberChats = await chatsOf("member");
    const secret = (await as("owner", "GET", `/chats/${ownerChats["Liderança"].id}/messages`)).body.data.paginate.data[0];
    const direct = memberChats[DEMO.users.owner.name];
    expect((await form("member", `/chats/messages/${secret.id}/forward`, [["chat_ids[]", String(direct.id)]])).status).toBe(404);

    const general = ownerChats["Geral"];
    const line = (await as("member", "GET", `/chats/${general.id}/messages`)).body.data.paginate.data.find((m: any) => m.system);
    expect((await form("member", `/chats/messages/${line.id}/forward`, [["chat_ids[]", String(direct.id)]])).status).toBe(404);
    expect((await as("owner", "PATCH", `/chats/${general.id}/settings`, { only_admins_can_post: true })).status).toBe(200);
    const source = (await as("member", "GET", `/chats/${direct.id}/messages`)).body.data.paginate.data[0];
    const refused = await form("member", `/chats/messages/${source.id}/forward`, [["chat_ids[]", String(direct.id)], ["chat_ids[]", String(general.id)]]);
    expect(refused.status).toBe(403);
    expect((await form("member", `/chats/messages/${source.id}/forward`, [])).status).toBe(422);
  });

  it("pushes the forwarded message, with its original and the comment, to every target", async () => {
    const ownerChats = await chatsOf("owner");
    const general = ownerChats["Geral"];
    const direct = ownerChats[DEMO.users.member.name];
    const source = (await as("owner", "GET", `/chats/${general.id}/messages`)).body.data.paginate.data.at(-1);
    const onDirect = await listen("member", `private-dev.chat.${direct.id}`);
    const onGeneral = await listen("member", `private-dev.chat.${general.id}`);
    const sent = await form("owner", `/chats/messages/${source.id}/forward`, [
      ["chat_ids[]", String(direct.id)],
      ["chat_ids[]", String(general.id)],
      ["content[text]", "veja isto"],
      ["content[medias][]", new Blob(["x"], { type: "text/plain" }), "nota.txt"],
    ]);
    expect(sent.status).toBe(200);
    const original = { text: source.content.text, author: { name: source.author.name }, chat: { name: "Geral" } };
    for (const socket of [onDirect, onGeneral]) {
      const pushed = (await socket.next((m) => m.event === "chat.message.sent")).data.data;
      expect(pushed).toMatchObject({ content: { text: "veja isto" }, forwarded_from: original });
      expect(pushed.content.medias.map((m: any) => m.name)).toContain("nota.txt");
    }
    expect(sent.body.data.map((m: any) => m.chat_id)).toEqual([direct.id, general.id]);
  });

  it("links a card to a message only for a member of its chat who sees the card, and tells the chat", async () => {
    const general = (await chatsOf("owner"))["Geral"];
    const message = (await as("member", "GET", `/chats/${general.id}/messages`)).body.data.paginate.data.find((m: any) => !m.system);
    const finance = cardOf(DEMO.environments.finance.uuid);
    // the manager does not see the finance board, so not its cards either
    expect((await as("manager", "POST", `/chats/messages/${message.id}/link-card`, { card_id: finance.id })).status).toBe(404);
    expect((await as("member", "POST", `/chats/messages/${message.id}/link-card`, { card_id: 999_999 })).status).toBe(404);
    const secret = (await as("owner", "GET", `/chats/${(await chatsOf("owner"))["Liderança"].id}/messages`)).body.data.paginate.data[0];
    expect((await as("member", "POST", `/chats/messages/${secret.id}/link-card`, { card_id: finance.id })).status).toBe(404);
    expect((await as("member", "POST", `/chats/messages/${message.id}/link-card`, { card_id: "x" })).status).toBe(422);

    const onChat = await listen("owner", `private-dev.chat.${general.id}`);
    const linked = await as("member", "POST", `/chats/messages/${message.id}/link-card`, { card_id: finance.id });
    expect(linked.status).toBe(200);
    expect(linked.body.data.linked_cards).toEqual([{ id: finance.id, uuid: finance.uuid, title: finance.title }]);
    const pushed = await onChat.next((m) => m.event === "chat.message.updated");
    expect(pushed.data.data).toMatchObject({ id: message.id, linked_cards: [{ uuid: finance.uuid }] });
    // linking again keeps one entry, and the message page carries it
    await as("member", "POST", `/chats/messages/${message.id}/link-card`, { card_id: finance.id });
    const page = (await as("owner", "GET", `/chats/${general.id}/messages`)).body.data.paginate.data;
    expect(page.find((m: any) => m.id === message.id).linked_cards).toHaveLength(1);
    // the demo data has a task made from a message of the member's direct chat
    const direct = (await as("member", "GET", `/chats/${(await chatsOf("member"))[DEMO.users.owner.name].id}/messages`)).body.data.paginate.data;
    expect(direct.at(-1).linked_cards).toEqual([expect.objectContaining({ title: "Pesquisa com clientes do plano anual" })]);
  });
});
