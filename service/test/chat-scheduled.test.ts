import { describe, expect, it } from "vitest";
import { DEMO, useTestServer, signInEachTest, companyHeaders as scope } from "./support.js";

const t = useTestServer();
const { tokens, ids } = signInEachTest(t, ["owner", "manager", "member"]);
type Who = keyof typeof tokens;

const as = (who: Who, method: string, path: string) => t.call(method, `/api${path}`, { token: tokens[who], headers: scope });
const setClock = (at: string) => t.call("POST", "/api/__test/clock/set", { body: { at } });

async function form(who: Who, method: string, path: string, fields: [string, string | Blob, string?][]) {
  const body = new FormData();
  for (const [name, value, filename] of fields) {
    if (typeof value === "string") body.append(name, value);
    else body.append(name, value, filename);
  }
  const answer = await fetch(`${t.url}/api${path}`, { method, headers: { Authorization: `Bearer ${tokens[who]}`, ...scope }, body });
  return { status: answer.status, body: (await answer.json()) as any };
}

async function chatsOf(who: Who): Promise<Record<string, any>> {
  const { body } = await as(who, "GET", "/chats/directories");
  const all = [...body.data.favorites, ...body.data.channel, ...body.data.environments, ...body.data.directs];
  return Object.fromEntries(all.map((c: any) => [c.name, c]));
}

/** The owner's direct chat with the member, with one message scheduled for 11:00 UTC while the clock reads 10:20. */
async function scheduledInDirect(extra: [string, string | Blob, string?][] = []) {
  await setClock("2026-12-21 10:20:00");
  const direct = (await chatsOf("owner"))[DEMO.users.member.name];
  const made = await form("owner", "POST", `/chats/${direct.id}/messages/scheduled`, [
    ["content[text]", "lembrete"],
    ...extra,
    ["scheduled_at", "2026-12-21T11:00:00.000Z"],
  ]);
  expect(made.status).toBe(201);
  return { direct, scheduled: made.body.data };
}

describe("scheduled messages", () => {
  it("are listed for their author only, and kept out of the timeline until due", async () => {
    const { direct, scheduled } = await scheduledInDirect();
    expect(scheduled).toMatchObject({ schedule_status: "pending", scheduled_at: "2026-12-21T11:00:00Z", content: { text: "lembrete" } });
    expect((await as("owner", "GET", `/chats/${direct.id}/messages/scheduled`)).body.data.map((m: any) => m.id)).toEqual([scheduled.id]);
    expect((await as("owner", "GET", "/chats/messages/scheduled")).body.data.map((m: any) => m.chat_id)).toEqual([direct.id]);
    expect((await as("member", "GET", `/chats/${direct.id}/messages/scheduled`)).body.data).toEqual([]);
    expect((await as("member", "GET", "/chats/messages/scheduled")).body.data).toEqual([]);
    const timeline = (await as("member", "GET", `/chats/${direct.id}/messages`)).body.data.paginate.data;
    expect(timeline.some((m: any) => m.content.text === "lembrete")).toBe(false);
  });

  it.each([
    ["the other person of the chat", "member", 403],
    ["someone outside the chat", "manager", 404],
  ] as const)("refuse changes by %s", async (_, who, status) => {
    const { scheduled } = await scheduledInDirect();
    expect((await form(who, "PATCH", `/chats/messages/scheduled/${scheduled.id}`, [["content[text]", "outro"]])).status).toBe(status);
    expect((await as(who, "DELETE", `/chats/messages/scheduled/${scheduled.id}`)).status).toBe(status);
    expect((await as(who, "POST", `/chats/messages/scheduled/${scheduled.id}/send-now`)).status).toBe(status);
  });

  it("refuse a moment that is not in the future on the service's clock", async () => {
    await setClock("2026-12-21 10:20:00");
    const direct = (await chatsOf("owner"))[DEMO.users.member.name];
    for (const at of ["2026-12-21T10:19:00Z", "amanhã"]) {
      const refused = await form("owner", "POST", `/chats/${direct.id}/messages/scheduled`, [["content[text]", "x"], ["scheduled_at", at]]);
      expect(refused.status).toBe(422);
    }
  });

  it("keep every file without a keep list, and none for the nil id", async () => {
    const files: [string, Blob, string][] = [
      ["content[medias][]", new Blob(["a"], { type: "text/plain" }), "a.txt"],
      ["content[medias][]", new Blob(["b"], { type: "text/plain" }), "b.txt"],
    ];
    const { scheduled } = await scheduledInDirect(files);
    const textOnly = await form("owner", "PATCH", `/chats/messages/scheduled/${scheduled.id}`, [["content[text]", "novo texto"]]);
    expect(textOnly.body.data.content.medias.map((m: any) => m.name)).toEqual(["a.txt", "b.txt"]);
    const keepOne = await form("owner", "PATCH", `/chats/messages/scheduled/${scheduled.id}`, [["keep_media_ids[]", scheduled.content.medias[1].id]]);
    expect(keepOne.body.data.content.medias.map((m: any) => m.name)).toEqual(["b.txt"]);
    const none = await form("owner", "PATCH", `/chats/messages/scheduled/${scheduled.id}`, [["keep_media_ids[]", "00000000-0000-0000-0000-000000000000"]]);
    expect(none.status).toBe(200);
    expect(none.body.data.content).toMatchObject({ text: "novo texto", medias: [] });
  });

  it("are posted as ordinary messages once the clock passes them, and can no longer be changed", async () => {
    const { direct, scheduled } = await scheduledInDirect();
    await setClock("2026-12-21 11:00:30");
    const timeline = (await as("member", "GET", `/chats/${direct.id}/messages`)).body.data.paginate.data;
    const posted = timeline.at(-1);
    expect(posted).toMatchObject({ content: { text: "lembrete" }, author: { id: ids.owner }, scheduled_at: "2026-12-21 11:00:00", schedule_status: "sent" });
    const list = (await as("owner", "GET", `/chats/${direct.id}/messages/scheduled`)).body.data;
    expect(list).toMatchObject([{ id: posted.id, schedule_status: "sent", sent_at: "2026-12-21 11:00:30" }]);
    expect((await form("owner", "PATCH", `/chats/messages/scheduled/${scheduled.id}`, [["content[text]", "tarde"]])).status).toBe(409);
  });

  it("are marked failed when the author may no longer post there", async () => {
    await setClock("2026-12-21 10:20:00");
    const general = (await chatsOf("member"))["Geral"];
    const made = await form("member", "POST", `/chats/${general.id}/messages/scheduled`, [["content[text]", "aviso"], ["scheduled_at", "2026-12-21T11:00:00Z"]]);
    expect(made.status).toBe(201);
    // Only admins may post from now on.
    const closed = await t.call("PATCH", `/api/chats/${general.id}/settings`, { token: tokens.owner, headers: scope, body: { only_admins_can_post: true } });
    expect(closed.status).toBe(200);
    await setClock("2026-12-21 11:01:00");
    const list = (await as("member", "GET", `/chats/${general.id}/messages/scheduled`)).body.data;
    expect(list).toMatchObject([{ id: made.body.data.id, schedule_status: "failed" }]);
    const timeline = (await as("member", "GET", `/chats/${general.id}/messages`)).body.data.paginate.data;
    expect(timeline.some((m: any) => m.content.text === "aviso")).toBe(false);
    // Sending a failed one now is refused for the same reason.
    expect((await as("member", "POST", `/chats/messages/scheduled/${made.body.data.id}/send-now`)).status).toBe(403);
  });

  it("send now posts at once and answers the message", async () => {
    const { direct, scheduled } = await scheduledInDirect();
    const sent = await as("owner", "POST", `/chats/messages/scheduled/${scheduled.id}/send-now`);
    expect(sent.status).toBe(200);
    const timeline = (await as("member", "GET", `/chats/${direct.id}/messages`)).body.data.paginate.data;
    expect(timeline.at(-1).id).toBe(sent.body.data.id);
  });
});

describe("the GIF search fixture", () => {
  const key = "vornlocalgifkey0000000000000000000000000000000000000000000000000";
  it("answers pages of the query's GIFs and their files, for its key only", async () => {
    const first = await t.call("GET", `/gif-api/api/v1/${key}/gifs/search?customer_id=vorn_app&rating=pg-13&q=cats&per_page=24&page=1`);
    expect(first.status).toBe(200);
    const page = (first.body as any).data;
    expect(page.data).toHaveLength(24);
    expect(page.data.every((gif: any) => gif.title.startsWith("cats "))).toBe(true);
    expect(page).toMatchObject({ current_page: 1, has_next: true });
    const second = (await t.call("GET", `/gif-api/api/v1/${key}/gifs/search?q=cats&per_page=24&page=2`)).body as any;
    expect(second.data).toMatchObject({ has_next: false });
    expect(second.data.data).toHaveLength(6);
    const file = await fetch(page.data[0].file.md.gif.url.replace(/^https?:\/\/[^/]+/, t.url));
    expect(file.headers.get("content-type")).toBe("image/gif");
    expect(Buffer.from(await file.arrayBuffer()).subarray(0, 6).toString("ascii")).toBe("GIF89a");
    expect((await t.call("GET", `/gif-api/api/v1/${"x".repeat(64)}/gifs/trending`)).status).toBe(401);
  });
});
