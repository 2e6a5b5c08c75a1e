import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { PushSocket } from "./push-socket.js";
import { DEMO, startTestServer, type TestServer } from "./support.js";

let t: TestServer;
const tokens: Record<"owner" | "manager" | "member", string> = { owner: "", manager: "", member: "" };
const scope = { "X-Enterprise-Id": DEMO.enterprise.uuid };

beforeAll(async () => {
  t = await startTestServer();
});
afterAll(async () => t.stop());
beforeEach(async () => {
  await t.call("POST", "/api/__test/reset");
  for (const who of ["owner", "manager", "member"] as const) tokens[who] = (await t.signIn(DEMO.users[who].email)).token;
});

const as = (who: keyof typeof tokens, method: string, path: string, body?: unknown, headers: Record<string, string> = scope) =>
  t.call(method, `/api${path}`, { token: tokens[who], body, headers });

async function firstLead(who: keyof typeof tokens = "member") {
  const { body } = await as(who, "GET", "/wp/contacts?status=all");
  const contact = body.data.find((row: any) => row.name === "Carla Mendes");
  const environmentId = contact.pipeline.environment.id as number;
  return { contact, environmentId, numberId: Number(contact.active_conversation.wp_number_id), conversationId: Number(contact.active_conversation.id) };
}

/** Takes the member out of the demo "Produto" board, which is otherwise open to the whole company. */
function closeProductToMember() {
  const db = t.server.app.services.db;
  const env = db.prepare("SELECT id FROM environments WHERE uuid = ?").pluck().get(DEMO.environments.product.uuid) as number;
  const member = db.prepare("SELECT id FROM users WHERE email = ?").pluck().get(DEMO.users.member.email) as number;
  db.prepare("UPDATE environments SET permission = 'private' WHERE id = ?").run(env);
  db.prepare("DELETE FROM environment_members WHERE environment_id = ? AND user_id = ?").run(env, member);
}

describe("WhatsApp conversations", () => {
  it("lists the number and the leads with their cards, and reads a thread newest first by cursor", async () => {
    const numbers = await as("member", "GET", "/wp/numbers");
    expect(numbers.body.data).toEqual([expect.objectContaining({ name: "Atendimento", phone_number: "5511987654321", status: "connected" })]);
    const { contact, environmentId } = await firstLead();
    expect(contact).toMatchObject({ unread: 2, card_id: expect.any(Number), last_message: { content: "E vocês fazem implantação?", direction: "received" } });

    const first = await as("member", "GET", `/environment/${environmentId}/wp/contact/${contact.id}/messages?per_page=3`);
    expect(first.status).toBe(200);
    expect(first.body.data.messages.map((m: any) => m.content)[0]).toBe("E vocês fazem implantação?");
    expect(first.body.data).toMatchObject({ has_more: true, contact: { name: "Carla Mendes" } });
    const older = await as("member", "GET", `/environment/${environmentId}/wp/contact/${contact.id}/messages?per_page=3&cursor=${first.body.data.next_cursor}`);
    expect(older.body.data.messages.map((m: any) => m.content)).toEqual(["Olá! Vi o anúncio de vocês e queria saber mais sobre o plano anual."]);
    expect(older.body.data.has_more).toBe(false);
  });

  it("refuses threads and answers outside the user's boards, and ids that do not belong together", async () => {
    const { contact, environmentId, numberId, conversationId } = await firstLead();
    closeProductToMember();
    // A board the caller cannot see does not exist for them.
    expect((await as("member", "GET", `/environment/${environmentId}/wp/contact/${contact.id}/messages`)).status).toBe(404);
    expect((await as("member", "POST", `/wp/numbers/${numberId}/conversations/${conversationId}/text`, { content: "oi" })).status).toBe(404);
    expect((await as("member", "GET", "/wp/contacts?status=all")).body.data).toEqual([]);

    expect((await as("owner", "POST", `/wp/numbers/${numberId + 99}/conversations/${conversationId}/text`, { content: "oi" })).status).toBe(404);
    const foreignEnv = t.server.app.services.db.prepare("SELECT id FROM environments WHERE uuid = ?").pluck().get(DEMO.environments.marketing.uuid);
    expect((await as("owner", "GET", `/environment/${foreignEnv}/wp/contact/${contact.id}/messages`)).status).toBe(404);
    expect((await as("owner", "GET", `/environment/${environmentId}/wp/contact/${contact.id}/messages?cursor=nope`)).status).toBe(404);
  });

  it("sends a text, stores receipts only forward and announces each one", async () => {
    const { numberId, conversationId } = await firstLead();
    const sent = await as("member", "POST", `/wp/numbers/${numberId}/conversations/${conversationId}/text`, { content: "Fazemos sim!" });
    expect(sent.body.data).toEqual({ id: expect.any(String), status: "sent" });
    const receipt = (status: string, error_message?: string) =>
      t.call("POST", "/api/__test/wp/receipt", { body: { message_id: sent.body.data.id, status, error_message } });

    const steps: Array<[string, boolean, string]> = [
      ["read", true, "read"],
      ["delivered", false, "read"],
      ["sent", false, "read"],
      ["failed", true, "failed"],
      ["delivered", true, "delivered"],
    ];
    for (const [status, applied, stored] of steps) expect((await receipt(status)).body.data).toEqual({ applied, status: stored });
    expect((await as("member", "POST", `/wp/numbers/${numberId}/conversations/${conversationId}/text`, { content: "   " })).status).toBe(422);
  });

  it("lets only the conversation's board in on its channel, and pushes an incoming message there", async () => {
    const { conversationId } = await firstLead();
    const db = t.server.app.services.db;
    const companyId = db.prepare("SELECT id FROM enterprises WHERE uuid = ?").pluck().get(DEMO.enterprise.uuid) as number;
    const channel = `private-dev.enterprise.${companyId}.wp.${conversationId}`;

    const socket = await PushSocket.open(t.url);
    const auth = await as("member", "POST", "/broadcasting/auth", { socket_id: socket.socketId, channel_name: channel }, {});
    socket.send("pusher:subscribe", { channel, auth: auth.body.auth });
    await socket.next((m) => m.channel === channel && m.event === "pusher_internal:subscription_succeeded");
    await t.call("POST", "/api/__test/wp/inbound", { body: { conversation_id: conversationId, content: "Obrigada!" } });
    const received = await socket.next((m) => m.event === "wp.message.received");
    expect(received.data).toMatchObject({ message: { content: "Obrigada!", from_me: false }, contact: { id: expect.any(String) } });
    socket.close();

    closeProductToMember();
    const refused = await as("member", "POST", "/broadcasting/auth", { socket_id: "1.1", channel_name: channel }, {});
    expect(refused.status).toBe(403);
  });
});
