import { describe, expect, it } from "vitest";
import { DEMO, useTestServer, signInEachTest, companyHeaders as scope } from "./support.js";

const t = useTestServer();
const { tokens, ids } = signInEachTest(t, ["owner", "manager", "member"]);

const as = (who: keyof typeof tokens, method: string, path: string, body?: unknown) => t.call(method, `/api${path}`, { token: tokens[who], body, headers: scope });

async function chatsOf(who: keyof typeof tokens): Promise<Record<string, any>> {
  const { body } = await as(who, "GET", "/chats/directories");
  const all = [...body.data.favorites, ...body.data.channel, ...body.data.environments, ...body.data.directs];
  return Object.fromEntries(all.map((c: any) => [c.name, c]));
}

const post = async (who: keyof typeof tokens, chatId: number, text: string) => {
  const form = new FormData();
  form.append("content[text]", text);
  const answer = await fetch(`${t.url}/api/chats/${chatId}/messages`, { method: "POST", headers: { Authorization: `Bearer ${tokens[who]}`, ...scope }, body: form });
  expect(answer.status).toBe(201);
};

describe("message search", () => {
  it("groups the hits of the caller's own chats and pages one chat's hits, newest first", async () => {
    const general = (await chatsOf("owner"))["Geral"];
    for (let i = 0; i < 25; i++) await post("owner", general.id, `relatório semanal ${i}`);
    const global = await as("member", "GET", `/chats/search?search=${encodeURIComponent("relatório semanal")}`);
    expect(global.status).toBe(200);
    expect(global.body.data).toEqual([{ chat_id: general.id, chat_name: "Geral", chat_type: "enterprise", messages_count: 25 }]);

    const first = await as("member", "GET", `/chats/search?search=semanal&chat_id=${general.id}`);
    expect(first.body).toMatchObject({ current_page: 1, last_page: 2, total: 25 });
    expect(first.body.data).toHaveLength(20);
    expect(first.body.data[0]).toMatchObject({ message: "relatório semanal 24", chat_id: general.id, sender: { name: DEMO.users.owner.name }, medias: [] });
    const second = await as("member", "GET", `/chats/search?search=semanal&chat_id=${general.id}&page=2`);
    expect(second.body.data.map((hit: any) => hit.message)).toEqual([4, 3, 2, 1, 0].map((i) => `relatório semanal ${i}`));
  });

  it("never shows a chat the caller is not in, by group or by id", async () => {
    const leadership = (await chatsOf("owner"))["Liderança"];
    expect((await as("owner", "GET", "/chats/search?search=orçamento")).body.data.map((g: any) => g.chat_name)).toEqual(["Liderança"]);
    expect((await as("member", "GET", "/chats/search?search=orçamento")).body.data).toEqual([]);
    expect((await as("member", "GET", `/chats/search?search=orçamento&chat_id=${leadership.id}`)).status).toBe(404);
  });

  it.each([
    ["a percent sign", "100%", "100% pronto", "1000 pronto"],
    ["an underscore", "a_b", "a_b feito", "axb feito"],
    ["a backslash", "c:\\x", "em c:\\x", "em c:x"],
  ])("takes %s literally", async (_, search, kept, skipped) => {
    const general = (await chatsOf("owner"))["Geral"];
    await post("owner", general.id, kept);
    await post("owner", general.id, skipped);
    const answer = await as("owner", "GET", `/chats/search?search=${encodeURIComponent(search)}&chat_id=${general.id}`);
    expect(answer.body.data.map((hit: any) => hit.message)).toEqual([kept]);
  });

  it("brings page and page size into range and refuses an empty search", async () => {
    const general = (await chatsOf("owner"))["Geral"];
    const answer = await as("owner", "GET", `/chats/search?search=a&chat_id=${general.id}&page=0&per_page=100000`);
    expect(answer.status).toBe(200);
    expect(answer.body).toMatchObject({ current_page: 1, per_page: 100 });
    expect((await as("owner", "GET", "/chats/search?search=%20%20")).status).toBe(422);
  });
});

describe("chat management rights", () => {
  it("refuses settings, names, roles and members to a member without full access", async () => {
    const general = (await chatsOf("member"))["Geral"];
    expect((await as("member", "PATCH", `/chats/${general.id}/settings`, { visibility: "private" })).status).toBe(403);
    expect((await as("member", "PATCH", `/chats/${general.id}`, { name: "Outro" })).status).toBe(403);
    expect((await as("member", "PATCH", `/chats/${general.id}/members/${ids.owner}/role`, { role: "member" })).status).toBe(403);
    expect((await as("member", "DELETE", `/chats/${general.id}/members/${ids.manager}`)).status).toBe(403);
    expect((await as("manager", "PATCH", `/chats/${general.id}/settings`, { visibility: "private" })).status).toBe(200);
  });

  it("lets only the environment's owner manage its chat, and never its roles", async () => {
    const db = t.server.app.services.db;
    const env = db.prepare("SELECT e.id, e.user_id FROM environments e JOIN chats c ON c.environment_id = e.id ORDER BY e.id LIMIT 1").get() as { id: number; user_id: number };
    const chatId = db.prepare("SELECT id FROM chats WHERE environment_id = ?").pluck().get(env.id) as number;
    const who = (Object.keys(ids) as (keyof typeof ids)[]).filter((k) => ids[k] !== env.user_id);
    const ownerKey = (Object.keys(ids) as (keyof typeof ids)[]).find((k) => ids[k] === env.user_id)!;
    // a chat owner row that is not an environment owner gives no right
    db.prepare("UPDATE chat_members SET role = 'owner' WHERE chat_id = ? AND user_id = ?").run(chatId, ids[who[0]!]);
    const refused = await as(who[0]!, "PATCH", `/chats/${chatId}/settings`, { only_admins_can_post: true });
    expect([403, 404]).toContain(refused.status);
    expect((await as(ownerKey, "PATCH", `/chats/${chatId}/settings`, { only_admins_can_post: true })).status).toBe(200);
    expect((await as(ownerKey, "PATCH", `/chats/${chatId}/members/${ids[who[0]!]}/role`, { role: "member" })).status).toBe(403);
  });

  it("keeps at least one owner of a channel", async () => {
    const created = await as("owner", "POST", "/chats/channels", { name: "Projeto", visibility: "private", color: "#aabbcc", members: [String(ids.member)] });
    const chatId = created.body.data.id;
    expect((await as("owner", "PATCH", `/chats/${chatId}/members/${ids.owner}/role`, { role: "member" })).status).toBe(422);
    const left = await as("owner", "DELETE", `/chats/${chatId}/members/${ids.owner}`);
    expect(left.body).toMatchObject({ chat_deleted: false, promoted_owner_user_id: ids.member });
  });

  it("answers the same direct chat however often it is asked", async () => {
    const answers = await Promise.all([1, 2, 3].map(() => as("manager", "POST", "/chats/direct", { user_id: ids.owner })));
    expect(new Set(answers.map((a) => a.body.data.id)).size).toBe(1);
    const created = await Promise.all([1, 2].map(() => as("owner", "POST", "/chats/direct", { user_id: ids.member })));
    expect(created[0]!.body.data.id).toBe(created[1]!.body.data.id);
  });

  it("shows a public channel the caller never joined by joining it, and hides nothing they are not in", async () => {
    const created = await as("owner", "POST", "/chats/channels", { name: "Aberto", visibility: "public", color: "#aabbcc" });
    const chatId = created.body.data.id;
    expect((await as("member", "POST", `/chats/${chatId}/toggle-list`, { hidden: true })).status).toBe(403);
    expect((await as("member", "POST", `/chats/${chatId}/toggle-list`, { hidden: false })).body.data.action).toBe("shown");
    expect((await as("member", "GET", "/chats")).body.data.channel.map((c: any) => c.name)).toContain("Aberto");
  });
});
