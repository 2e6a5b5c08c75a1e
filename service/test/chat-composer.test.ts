import { describe, expect, it } from "vitest";
import { DEMO, useTestServer, signInEachTest, companyHeaders as scope } from "./support.js";

const t = useTestServer();
const { tokens, ids } = signInEachTest(t, ["owner", "manager", "member"]);

const as = (who: keyof typeof tokens, method: string, path: string, body?: unknown) => t.call(method, `/api${path}`, { token: tokens[who], body, headers: scope });

async function send(who: keyof typeof tokens, chatId: string, fields: [string, string | Blob, string?][]) {
  const body = new FormData();
  for (const [name, value, filename] of fields) {
    if (typeof value === "string") body.append(name, value);
    else body.append(name, value, filename);
  }
  const answer = await fetch(`${t.url}/api/chats/${chatId}/messages`, { method: "POST", headers: { Authorization: `Bearer ${tokens[who]}`, ...scope }, body });
  return { status: answer.status, body: (await answer.json()) as any };
}

async function chatsOf(who: keyof typeof tokens): Promise<Record<string, any>> {
  const { body } = await as(who, "GET", "/chats/directories");
  const all = [...body.data.favorites, ...body.data.channel, ...body.data.environments, ...body.data.directs];
  return Object.fromEntries(all.map((c: any) => [c.name, c]));
}

describe("what the composer sends", () => {
  it("names every other member for @todos in a group chat, and nobody in a direct chat", async () => {
    const chats = await chatsOf("owner");
    const general = await send("owner", chats["Geral"].id, [["content[text]", "@Todos reunião às 15h"], ["content[mentions][]", "all"]]);
    expect(general.status).toBe(201);
    expect(general.body.data.mentions.map((m: any) => m.user_id).sort()).toEqual([ids.manager, ids.member].sort());
    const direct = await send("owner", chats[DEMO.users.member.name].id, [["content[text]", "@todos oi"], ["content[mentions][]", "all"]]);
    expect(direct.status).toBe(201);
    expect(direct.body.data.mentions).toEqual([]);
  });

  it("takes ten files in one message and refuses eleven", async () => {
    const general = (await chatsOf("member"))["Geral"].id;
    const files = (count: number) => Array.from({ length: count }, (_, i) => ["content[medias][]", new Blob([`f${i}`]), `f${i}.txt`] as [string, Blob, string]);
    expect((await send("member", general, files(10))).status).toBe(201);
    const refused = await send("member", general, files(11));
    expect(refused.status).toBe(422);
    expect(refused.body.errors["content.medias"]).toBeDefined();
  });

  it("refuses typing signals of people outside the chat", async () => {
    const leadership = (await chatsOf("owner"))["Liderança"].id;
    expect((await as("owner", "POST", `/chats/${leadership}/typing`, { is_typing: true })).status).toBe(200);
    expect((await as("member", "POST", `/chats/${leadership}/typing`, { is_typing: true })).status).toBe(404);
  });

  it("keeps a text's line ends as LF, though the form brings them as CRLF", async () => {
    const general = (await chatsOf("owner"))["Geral"].id;
    const sent = await send("owner", general, [["content[text]", "1. a\r\n2. b"]]);
    expect(sent.body.data.content.text).toBe("1. a\n2. b");
  });
});
