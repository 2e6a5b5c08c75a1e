import { describe, expect, it } from "vitest";
import { useTestServer, signInEachTest, companyHeaders as scope } from "./support.js";

const t = useTestServer();
const { tokens } = signInEachTest(t, ["owner", "manager", "member"]);
type Who = keyof typeof tokens;

const as = (who: Who, method: string, path: string, body?: unknown) => t.call(method, `/api${path}`, { token: tokens[who], body, headers: scope });
const advance = (seconds: number) => t.call("POST", "/api/__test/clock", { body: { advance_seconds: seconds } });
const db = () => t.server.app.services.db;

async function lead(name = "Rafael Costa", who: Who = "member") {
  const { body } = await as(who, "GET", "/wp/contacts?status=all");
  const contact = body.data.find((row: any) => row.name === name);
  const numberId = Number(contact.active_conversation.wp_number_id);
  const conversationId = Number(contact.active_conversation.id);
  return { contact, numberId, conversationId, path: `/wp/numbers/${numberId}/conversations/${conversationId}` };
}

async function thread(who: Who, name = "Rafael Costa") {
  const { contact } = await lead(name, who);
  return (await as(who, "GET", `/environment/${contact.pipeline.environment.id}/wp/contact/${contact.id}/messages?per_page=50`)).body.data;
}

const form = (fields: Record<string, string | [Blob, string]>, who: Who, path: string) => {
  const body = new FormData();
  for (const [key, value] of Object.entries(fields)) {
    if (typeof value === "string") body.append(key, value);
    else body.append(key, value[0], value[1]);
  }
  return fetch(`${t.url}/api${path}`, { method: "POST", body, headers: { Authorization: `Bearer ${tokens[who]}`, ...scope } });
};

/** A card of the first demo board without a WhatsApp contact, with the given phone. */
function cardWithPhone(phone: string): number {
  const card = db()
    .prepare(
      `SELECT c.id FROM cards c JOIN card_pivots p ON p.card_id = c.id JOIN wp_numbers n ON n.environment_id = p.environment_id AND n.name = 'Atendimento'
        WHERE c.deleted_at IS NULL AND c.parent_card_id IS NULL AND c.checklist = 0 AND NOT EXISTS (SELECT 1 FROM wp_contacts w WHERE w.card_id = c.id) ORDER BY c.id LIMIT 1`,
    )
    .pluck()
    .get() as number;
  db().prepare("UPDATE cards SET phone = ? WHERE id = ?").run(phone, card);
  return card;
}

describe("WhatsApp message actions", () => {
  it("edits the agent's own text for 15 minutes by the service's clock, and nobody else's", async () => {
    const { path } = await lead();
    const sent = await as("member", "POST", `${path}/text`, { content: "Chega amanha" });
    const id = sent.body.data.id;
    expect((await as("manager", "PATCH", `${path}/messages/${id}`, { content: "x" })).status).toBe(403);
    await advance(14 * 60);
    const edited = await as("member", "PATCH", `${path}/messages/${id}`, { content: "Chega amanhã" });
    expect(edited.body.data).toMatchObject({ content: "Chega amanhã", edited_at: expect.any(String) });
    expect((await thread("member")).messages[0]).toMatchObject({ id, content: "Chega amanhã", edited_at: expect.any(String) });
    await advance(2 * 60);
    expect((await as("member", "PATCH", `${path}/messages/${id}`, { content: "tarde" })).status).toBe(422);
    const inbound = (await thread("member")).messages.find((m: any) => !m.from_me);
    expect((await as("member", "PATCH", `${path}/messages/${inbound.id}`, { content: "x" })).status).toBe(403);
    expect((await as("member", "PATCH", `${path}/messages/${id}`, { content: "   " })).status).toBe(422);
  });

  it("reacts on numbers of the gateway that takes reactions, and an empty reaction removes it", async () => {
    const { path } = await lead();
    const inbound = (await thread("member")).messages.find((m: any) => !m.from_me);
    expect((await as("member", "PUT", `${path}/messages/${inbound.id}/reaction`, { reaction: "👍" })).status).toBe(200);
    expect((await thread("member")).messages.find((m: any) => m.id === inbound.id).reactions.me).toEqual({ emoji: "👍" });
    await as("member", "PUT", `${path}/messages/${inbound.id}/reaction`, { reaction: "" });
    expect((await thread("member")).messages.find((m: any) => m.id === inbound.id).reactions.me).toBeNull();
    db().prepare("UPDATE wp_numbers SET provider = 'cloud'").run();
    expect((await as("member", "PUT", `${path}/messages/${inbound.id}/reaction`, { reaction: "👍" })).status).toBe(422);
    // A message of another contact is not this conversation's.
    const other = (await thread("member", "Carla Mendes")).messages[0];
    db().prepare("UPDATE wp_numbers SET provider = 'waha'").run();
    expect((await as("member", "PUT", `${path}/messages/${other.id}/reaction`, { reaction: "👍" })).status).toBe(404);
  });

  it("starts a card's conversation once, on a dialable phone with an account, over a paired number", async () => {
    const card = cardWithPhone("(21) 99123-4567");
    const numberId = (await as("member", "GET", "/wp/numbers")).body.data.find((n: any) => n.name === "Atendimento").id;
    const start = (body: Record<string, unknown>, who: Who = "member") => as(who, "POST", `/wp/numbers/${numberId}/conversations/start`, { card_id: card, message: "Olá!", ...body });

    expect((await as("member", "GET", `/cards/${card}/wp-messages`)).body.data).toMatchObject({ conversation_id: null, phone: "21991234567" });
    expect((await start({ phone: "123" })).status).toBe(422);
    await t.call("POST", "/api/__test/wp/phone-without-account", { body: { phone: "5521991234567" } });
    const refused = await start({ phone: "(21) 99123-4567" });
    expect([refused.status, refused.body.message]).toEqual([422, "O número 5521991234567 não possui uma conta WhatsApp ativa."]);
    await t.call("POST", "/api/__test/wp/number-status", { body: { number_id: numberId, status: "disconnected" } });
    const offline = await start({ phone: "(21) 99123-4568" });
    expect([offline.status, offline.body.errors]).toEqual([409, { requires_reconnect: true }]);
    await t.call("POST", "/api/__test/wp/number-status", { body: { number_id: numberId, status: "connected" } });

    const started = await start({ phone: "(21) 99123-4568" });
    expect(started.status).toBe(200);
    const page = (await as("member", "GET", `/cards/${card}/wp-messages`)).body.data;
    expect(page).toMatchObject({ conversation_id: started.body.data.conversation_id, contact: { phone: "5521991234568" } });
    expect(page.messages.map((m: any) => [m.content, m.from_me])).toEqual([["Olá!", true]]);
    expect((await start({ phone: "(21) 99123-4568" })).status).toBe(409);
  });

  it("schedules texts and files, sends them once when due, and sends one now unless the number is unpaired", async () => {
    const { path, numberId } = await lead();
    const when = (minutes: number) => new Date(t.server.app.services.clock.nowMs() + minutes * 60_000).toISOString();
    expect((await form({ type: "text", content: "cedo", scheduled_at: when(-1) }, "member", `${path}/scheduled-messages`)).status).toBe(422);
    expect((await form({ type: "text", content: "  ", scheduled_at: when(10) }, "member", `${path}/scheduled-messages`)).status).toBe(422);
    expect((await form({ type: "document", scheduled_at: when(10), file: [new Blob(["x"]), "setup.EXE"] }, "member", `${path}/scheduled-messages`)).status).toBe(422);
    expect((await form({ type: "text", content: "Bom dia!", scheduled_at: when(10) }, "member", `${path}/scheduled-messages`)).status).toBe(200);
    const pdf = await form({ type: "document", content: "", scheduled_at: when(20), file: [new Blob(["%PDF-1.4 demo"]), "pedido.pdf"] }, "member", `${path}/scheduled-messages`);
    expect(pdf.status).toBe(200);
    const list = (await as("member", "GET", `${path}/scheduled-messages`)).body.data as any[];
    expect(list.map((row) => [row.type, row.content])).toEqual([
      ["text", "Bom dia!"],
      ["document", ""],
      ["text", "Bom dia, Rafael! O pedido já saiu para entrega?"],
    ]);

    // Two runners at once still send each due message once.
    await advance(11 * 60);
    const { runDueWpScheduled } = await import("../src/routes/whatsapp-scheduled.js");
    runDueWpScheduled(t.server.app);
    const sent = (await thread("member")).messages.filter((m: any) => m.content === "Bom dia!");
    expect(sent).toHaveLength(1);

    const waiting = ((await as("member", "GET", `${path}/scheduled-messages`)).body.data as any[]).find((row) => row.type === "document");
    await t.call("POST", "/api/__test/wp/number-status", { body: { number_id: numberId, status: "disconnected" } });
    const now = await as("member", "POST", `${path}/scheduled-messages/${waiting.id}/send-now`);
    expect([now.status, now.body.errors]).toEqual([409, { requires_reconnect: true }]);
    await t.call("POST", "/api/__test/wp/number-status", { body: { number_id: numberId, status: "connected" } });
    expect((await as("member", "POST", `${path}/scheduled-messages/${waiting.id}/send-now`)).status).toBe(200);
    expect((await thread("member")).messages[0]).toMatchObject({ type: "document", file_name: "pedido.pdf" });
    expect((await as("member", "DELETE", `${path}/scheduled-messages/${waiting.id}`)).status).toBe(404);
  });

  it("does not send a schedule for a lead its author may no longer see", async () => {
    const { path } = await lead("Bruno Lima");
    const when = new Date(t.server.app.services.clock.nowMs() + 5 * 60_000).toISOString();
    expect((await form({ type: "text", content: "Oi Bruno", scheduled_at: when }, "member", `${path}/scheduled-messages`)).status).toBe(200);
    db().prepare("DELETE FROM card_responsables WHERE user_id = (SELECT id FROM users WHERE email = 'member@demo.vorn.test')").run();
    await advance(6 * 60);
    const owner = await thread("owner", "Bruno Lima");
    expect(owner.messages.some((m: any) => m.content === "Oi Bruno")).toBe(false);
  });

  it("lists the templates of the numbers the caller sees", async () => {
    const { numberId } = await lead();
    const own = (await as("member", "GET", `/wp/numbers/${numberId}/standard-messages`)).body.data as any[];
    expect(own.map((row) => row.title)).toEqual(["Boas-vindas", "Horário de atendimento", "Proposta enviada"]);
    expect((await as("member", "GET", "/wp/standard-messages")).body.data).toHaveLength(3);
    expect((await as("member", "GET", `/wp/numbers/${numberId + 99}/standard-messages`)).status).toBe(404);
  });

  it("takes a file's kind from its bytes: an mp4 sent as a document keeps the video limit", async () => {
    const { path } = await lead();
    const mp4 = new Uint8Array(17 * 1024 * 1024);
    mp4.set(new TextEncoder().encode("\0\0\0 ftypisom"), 0);
    const big = await form({ type: "document", file: [new Blob([mp4]), "filme.bin"] }, "member", `${path}/media`);
    expect(big.status).toBe(422);
    const pdf = new Uint8Array(40 * 1024 * 1024);
    pdf.set(new TextEncoder().encode("%PDF-1.4"), 0);
    expect((await form({ type: "document", file: [new Blob([pdf]), "grande.pdf"] }, "member", `${path}/media`)).status).toBe(200);
    for (const [name, status] of [["setup.EXE", 422], ["site.html", 422], ["backup.tar.gz", 200]] as const) {
      expect((await form({ type: "document", file: [new Blob(["x"]), name] }, "member", `${path}/media`)).status).toBe(status);
    }
  });
});
