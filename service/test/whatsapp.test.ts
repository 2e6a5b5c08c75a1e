import { describe, expect, it } from "vitest";
import { PushSocket } from "./push-socket.js";
import { DEMO, useTestServer, signInEachTest, companyHeaders as scope } from "./support.js";

const t = useTestServer();
const { tokens } = signInEachTest(t, ["owner", "manager", "member"]);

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
    expect(numbers.body.data).toEqual([
      expect.objectContaining({ name: "Atendimento", phone_number: "5511987654321", status: "connected" }),
      expect.objectContaining({ name: "Campanhas", status: "connected", send_attendant_name: true }),
    ]);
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
    const left = (await as("member", "GET", "/wp/contacts?status=all")).body.data as any[];
    expect(left.map((row) => row.name)).toEqual(["Bruno Lima"]);

    expect((await as("owner", "POST", `/wp/numbers/${numberId + 99}/conversations/${conversationId}/text`, { content: "oi" })).status).toBe(404);
    const foreignEnv = t.server.app.services.db.prepare("SELECT id FROM environments WHERE uuid = ?").pluck().get(DEMO.environments.marketing.uuid);
    expect((await as("owner", "GET", `/environment/${foreignEnv}/wp/contact/${contact.id}/messages`)).status).toBe(404);
    expect((await as("owner", "GET", `/environment/${environmentId}/wp/contact/${contact.id}/messages?cursor=nope`)).status).toBe(404);
  });

  it("sends a text, stores receipts only forward and announces each one", async () => {
    const { numberId, conversationId } = await firstLead();
    const sent = await as("member", "POST", `/wp/numbers/${numberId}/conversations/${conversationId}/text`, { content: "Fazemos sim!" });
    expect(sent.body.data).toEqual({ id: expect.any(String), status: "sent", client_message_id: null });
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

  it("shows a member of a members-only board only her own leads, on the list, the thread, the answers and the channel", async () => {
    const db = t.server.app.services.db;
    const rows = async (who: keyof typeof tokens) => ((await as(who, "GET", "/wp/contacts?status=all")).body.data as any[]).map((row) => row.name).sort();
    expect(await rows("member")).toEqual(["Bruno Lima", "Carla Mendes", "Juliana Prado", "Marcos Vieira", "Rafael Costa"]);
    expect(await rows("manager")).toEqual(["Bruno Lima", "Carla Mendes", "Fernanda Rocha", "Juliana Prado", "Marcos Vieira", "Rafael Costa"]);

    const fernanda = db.prepare("SELECT c.id, n.environment_id, n.id AS number_id, v.id AS conversation_id, c.card_id FROM wp_contacts c JOIN wp_numbers n ON n.id = c.wp_number_id JOIN wp_conversations v ON v.contact_id = c.id WHERE c.name = 'Fernanda Rocha'").get() as any;
    expect((await as("member", "GET", `/environment/${fernanda.environment_id}/wp/contact/${fernanda.id}/messages`)).status).toBe(403);
    expect((await as("member", "GET", `/cards/${fernanda.card_id}/wp-messages`)).status).toBe(403);
    expect((await as("member", "POST", `/wp/numbers/${fernanda.number_id}/conversations/${fernanda.conversation_id}/text`, { content: "oi" })).status).toBe(403);
    expect((await as("manager", "GET", `/environment/${fernanda.environment_id}/wp/contact/${fernanda.id}/messages`)).status).toBe(200);
    const companyId = db.prepare("SELECT id FROM enterprises WHERE uuid = ?").pluck().get(DEMO.enterprise.uuid) as number;
    const channel = `private-dev.enterprise.${companyId}.wp.${fernanda.conversation_id}`;
    expect((await as("member", "POST", "/broadcasting/auth", { socket_id: "1.1", channel_name: channel }, {})).status).toBe(403);
    expect((await as("manager", "POST", "/broadcasting/auth", { socket_id: "1.1", channel_name: channel }, {})).status).toBe(200);
  });

  it("keeps one message per page id, so a retry after a lost answer sends nothing twice", async () => {
    const { numberId, conversationId } = await firstLead();
    const path = `/wp/numbers/${numberId}/conversations/${conversationId}/text`;
    const first = await as("member", "POST", path, { content: "Oi", client_message_id: "page-1" });
    const again = await as("member", "POST", path, { content: "Oi", client_message_id: "page-1" });
    const other = await as("member", "POST", path, { content: "Oi", client_message_id: "page-2" });
    expect(again.body.data).toEqual(first.body.data);
    expect(other.body.data.id).not.toBe(first.body.data.id);
    expect(first.body.data.client_message_id).toBe("page-1");
  });

  it("fails the sends a test asks for with the gateway's message, then sends again", async () => {
    const { numberId, conversationId } = await firstLead();
    const path = `/wp/numbers/${numberId}/conversations/${conversationId}/text`;
    await t.call("POST", "/api/__test/wp/fail-next", { body: { count: 1, message: "Sem conexão com o WhatsApp." } });
    const failed = await as("member", "POST", path, { content: "Oi", client_message_id: "x-1" });
    expect([failed.status, failed.body.message]).toEqual([502, "Sem conexão com o WhatsApp."]);
    expect((await as("member", "POST", path, { content: "Oi", client_message_id: "x-1" })).status).toBe(200);
  });

  it("takes media within the gateway's limits and refuses a video over 16 MB", async () => {
    const { numberId, conversationId } = await firstLead();
    const path = `/api/wp/numbers/${numberId}/conversations/${conversationId}/media`;
    const send = (type: string, size: number, name: string) => {
      const form = new FormData();
      form.append("type", type);
      form.append("file", new Blob([new Uint8Array(size)]), name);
      return fetch(`${t.url}${path}`, { method: "POST", body: form, headers: { Authorization: `Bearer ${tokens.member}`, ...scope } });
    };
    const big = await send("video", 17 * 1024 * 1024, "filme.mp4");
    expect(big.status).toBe(422);
    expect(((await big.json()) as any).message).toBe("Vídeo acima de 16 MB não é suportado pelo WhatsApp.");
    const doc = await send("document", 1024, "../../proposta final.pdf");
    expect(doc.status).toBe(200);
    const { contact, environmentId } = await firstLead();
    const thread = await as("member", "GET", `/environment/${environmentId}/wp/contact/${contact.id}/messages`);
    expect(thread.body.data.messages[0]).toMatchObject({ type: "document", file_name: "proposta final.pdf", media_url: expect.stringContaining("http") });
  });

  it("opens a card's conversation, closes and reopens it", async () => {
    const { contact, numberId, conversationId } = await firstLead();
    const byCard = await as("member", "GET", `/cards/${contact.card_id}/wp-messages`);
    expect(byCard.body.data.contact.id).toBe(contact.id);
    const status = (value: string) => as("member", "PUT", `/wp/numbers/${numberId}/conversations/${conversationId}/status`, { status: value });
    expect((await status("resolved")).status).toBe(200);
    expect((await firstLead()).contact.active_conversation.status).toBe("resolved");
    expect((await status("closed")).status).toBe(422);
    await status("open");
    expect((await firstLead()).contact.active_conversation.status).toBe("open");
  });

  it("ties a contact without a card to the card made for its phone, and lists the lead by its card's name once renamed", async () => {
    const listed = async () => ((await as("member", "GET", "/wp/contacts?status=all")).body.data as any[]).find((row) => row.phone === "5511976543210");
    const marcos = await listed();
    expect(marcos).toMatchObject({ name: "Marcos Vieira", card_id: null, column: null });
    const column = marcos.environment.id as number;
    const firstColumn = t.server.app.services.db.prepare("SELECT id FROM pipelines WHERE environment_id = ? ORDER BY sort, id LIMIT 1").pluck().get(column) as number;
    const made = await as("member", "POST", "/card", { uuid: crypto.randomUUID(), title: "Marcos Vieira", pipeline_id: firstColumn });
    expect(made.status).toBe(201);
    expect((await as("member", "PUT", `/card/${made.body.card_id}`, { phone: "+55 11 97654-3210" })).status).toBe(200);
    expect(await listed()).toMatchObject({ card_id: made.body.card_id, column: { id: firstColumn } });

    expect((await as("member", "PUT", `/card/${made.body.card_id}`, { title: "Marcos Vieira — Clínicas Sul" })).status).toBe(200);
    expect((await listed()).name).toBe("Marcos Vieira — Clínicas Sul");
    const others = ((await as("member", "GET", "/wp/contacts?status=all")).body.data as any[]).map((row) => row.name);
    expect(others).toEqual(expect.arrayContaining(["Carla Mendes", "Rafael Costa", "Juliana Prado"]));
  });

  it("saves the lead settings of a board for its owners only", async () => {
    const db = t.server.app.services.db;
    const env = db.prepare("SELECT id FROM environments WHERE uuid = ?").pluck().get(DEMO.environments.product.uuid) as number;
    const member = db.prepare("SELECT id FROM users WHERE email = ?").pluck().get(DEMO.users.member.email) as number;
    const put = (who: keyof typeof tokens, body: unknown) => as(who, "PUT", `/environment/${env}`, body);
    expect((await put("manager", { wp_notification_mode: "off" })).status).toBe(403);
    const saved = await put("owner", { wp_distribution_type: "manual", wp_selected_users: [member], wp_notification_mode: "off" });
    expect(saved.body.environment).toMatchObject({ wp_distribution_type: "manual", wp_selected_users: [member], wp_notification_mode: "off" });
    const rotated = await put("owner", { wp_distribution_type: "round_robin", wp_selected_users: [member] });
    expect(rotated.body.environment).toMatchObject({ wp_distribution_type: "round_robin", wp_selected_users: [], wp_notification_mode: "off" });
    expect((await put("owner", { wp_distribution_type: "manual", wp_selected_users: [999999] })).status).toBe(422);
    expect((await put("owner", { wp_notification_mode: "everyone" })).status).toBe(422);
  });
});
