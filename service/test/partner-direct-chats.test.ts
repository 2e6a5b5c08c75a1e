import { describe, expect, it } from "vitest";
import { companyHeaders, DEMO, sqlOf, useTestServer } from "./support.js";
import { PushSocket } from "./push-socket.js";

const t = useTestServer();
const partner = { "X-Enterprise-Id": DEMO.partner.uuid };
const branch = { "X-Enterprise-Id": DEMO.branch.uuid };

const idOf = async (email: string) => (await t.signIn(email)).body.user.id as number;
const chatsOf = async (token: string, headers: Record<string, string>) => {
  const { body } = await t.call("GET", "/api/chats/directories", { token, headers });
  return [...(Array.isArray(body.data.favorites) ? body.data.favorites : []), ...body.data.directs] as any[];
};

describe("direct chats with a partner company's person", () => {
  it("a person the partner shared may be written to; the chat shows on both sides under each one's own company", async () => {
    await t.call("POST", "/api/__test/reset");
    const [manager] = await t.tokensOf("manager");
    const pedro = await idOf(DEMO.partnerPeople.member.email);
    const opened = await t.call("POST", "/api/chats/direct", { token: manager, headers: companyHeaders, body: { user_id: pedro } });
    expect(opened.status).toBe(200);
    expect(opened.body.data).toMatchObject({ kind: "direct", name: DEMO.partnerPeople.member.name, is_external: true, origin_enterprise: { name: "Parceira" } });
    const chatId = opened.body.data.id;

    // repeated, it is the same chat
    const again = await t.call("POST", "/api/chats/direct", { token: manager, headers: companyHeaders, body: { user_id: pedro } });
    expect(again.body.data.id).toBe(chatId);
    const pedroToken = (await t.signIn(DEMO.partnerPeople.member.email)).token;
    const managerId = await idOf(DEMO.users.manager.email);
    // the other side reaches only whom "Demo" shared: its owner, not the manager
    expect((await t.call("POST", "/api/chats/direct", { token: pedroToken, headers: partner, body: { user_id: managerId } })).status).toBe(404);
    const ownerId = await idOf(DEMO.users.owner.email);
    expect((await t.call("POST", "/api/chats/direct", { token: pedroToken, headers: partner, body: { user_id: ownerId } })).status).toBe(200);

    const theirs = (await chatsOf(pedroToken, partner)).find((c) => c.id === chatId);
    expect(theirs).toMatchObject({ name: DEMO.users.manager.name, is_external: true, origin_enterprise: { name: "Demo" } });
    const body = new FormData();
    body.append("content[text]", "Olá do lado parceiro");
    const sent = await fetch(`${t.url}/api/chats/${chatId}/messages`, { method: "POST", headers: { Authorization: `Bearer ${pedroToken}`, ...partner }, body });
    expect(sent.status).toBe(201);
    // the chat's own channel is theirs to hear too
    const auth = await t.call("POST", "/api/broadcasting/auth", { token: pedroToken, body: { socket_id: "1.2", channel_name: `private-dev.chat.${chatId}` } });
    expect(auth.status).toBe(200);
    const read = await t.call("GET", `/api/chats/${chatId}/messages`, { token: manager, headers: companyHeaders });
    expect(JSON.stringify(read.body)).toContain("Olá do lado parceiro");
    // from any other company of the manager it is not there
    expect((await t.call("GET", `/api/chats/${chatId}`, { token: manager, headers: branch })).status).toBe(404);
  });

  it("the partner's person hears of the new chat on their own company's channel", async () => {
    await t.call("POST", "/api/__test/reset");
    const [owner] = await t.tokensOf("owner");
    const pedro = await t.signIn(DEMO.partnerPeople.member.email);
    const partnerId = sqlOf(t).one<{ id: number }>("SELECT id FROM enterprises WHERE uuid = ?", DEMO.partner.uuid).id;
    const channel = `private-dev.enterprise.${partnerId}.user.${pedro.body.user.id}`;
    const socket = await PushSocket.open(t.url);
    try {
      const auth = await t.call("POST", "/api/broadcasting/auth", { token: pedro.token, body: { socket_id: socket.socketId, channel_name: channel } });
      socket.send("pusher:subscribe", { channel, auth: auth.body.auth });
      await socket.next((m) => m.channel === channel && m.event === "pusher_internal:subscription_succeeded");
      const heard = socket.next((m) => m.channel === channel && m.event === "chat.created");
      expect((await t.call("POST", "/api/chats/direct", { token: owner, headers: companyHeaders, body: { user_id: pedro.body.user.id } })).status).toBe(200);
      expect((await heard).data.data).toMatchObject({ name: DEMO.users.owner.name, is_external: true });
    } finally {
      socket.close();
    }
  });

  it("nobody else outside the company: not a partner's unshared person, nor someone of an unconnected company", async () => {
    const [owner] = await t.tokensOf("owner");
    const { db } = sqlOf(t);
    const pedro = await idOf(DEMO.partnerPeople.member.email);
    db().prepare("DELETE FROM enterprise_connection_users WHERE user_id = ?").run(pedro);
    expect((await t.call("POST", "/api/chats/direct", { token: owner, headers: companyHeaders, body: { user_id: pedro } })).status).toBe(404);
    // Demo's own owner is shared to the partner, but that does not let the partner's owner reach Demo's members
    const paulaToken = (await t.signIn(DEMO.partnerPeople.owner.email)).token;
    const member = await idOf(DEMO.users.member.email);
    expect((await t.call("POST", "/api/chats/direct", { token: paulaToken, headers: partner, body: { user_id: member } })).status).toBe(404);
  });

  it("ending the connection takes the chat away from both sides", async () => {
    await t.call("POST", "/api/__test/reset");
    const [owner] = await t.tokensOf("owner");
    const paula = (await t.signIn(DEMO.partnerPeople.owner.email)).token;
    const seeded = (await chatsOf(owner, companyHeaders)).find((c) => c.is_external);
    expect(seeded).toMatchObject({ name: DEMO.partnerPeople.owner.name, origin_enterprise: { name: "Parceira" } });
    expect((await chatsOf(paula, partner)).some((c) => c.id === seeded.id)).toBe(true);
    expect((await t.call("DELETE", `/api/enterprise-connections/${DEMO.partnerConnection.uuid}`, { token: owner, headers: companyHeaders })).status).toBe(200);
    expect((await t.call("GET", `/api/chats/${seeded.id}`, { token: paula, headers: partner })).status).toBe(404);
    expect((await t.call("GET", `/api/chats/${seeded.id}`, { token: owner, headers: companyHeaders })).status).toBe(404);
  });
});
