import { describe, expect, it } from "vitest";
import { DEMO, useTestServer, signInEachTest, companyHeaders as scope } from "./support.js";

const t = useTestServer();
const { tokens } = signInEachTest(t, ["owner", "manager", "member"]);

const as = (who: keyof typeof tokens | null, method: string, path: string, headers: Record<string, string> = scope) =>
  t.call(method, `/api${path}`, { token: who ? tokens[who] : undefined, headers });

/** The direct chat of the owner and the manager, where the demo shares pictures, a PDF and a voice note. */
async function ownerManagerDirect(): Promise<any> {
  const { body } = await as("owner", "GET", "/chats");
  return [...body.data.favorites, ...body.data.directs].find((chat: any) => chat.name === DEMO.users.manager.name);
}

describe("the demo chat's media", () => {
  it("shows two pictures and a PDF on one message and a voice note with its length on the next", async () => {
    const direct = await ownerManagerDirect();
    const { body } = await as("owner", "GET", `/chats/${direct.id}/messages`);
    const messages = body.data.paginate.data;
    const withFiles = messages.find((m: any) => m.content.medias.length > 0);
    expect(withFiles.content.medias.map((m: any) => [m.name, m.type])).toEqual([
      ["evento-palco.png", "image/png"],
      ["evento-plateia.png", "image/png"],
      ["relatorio-previa.pdf", "application/pdf"],
    ]);
    const voice = messages.find((m: any) => m.content.audio);
    expect(voice.content.audio.duration).toBe(3);
    const sound = await fetch(voice.content.audio.url.replace(/^https?:\/\/[^/]+/, t.url));
    expect(sound.headers.get("content-type")).toBe("audio/wav");
    expect((await sound.arrayBuffer()).byteLength).toBe(44 + 3 * 8000 * 2);
  });
});

describe("voice notes", () => {
  it("refuses an empty recording", async () => {
    const direct = await ownerManagerDirect();
    const body = new FormData();
    body.append("content[audio]", new Blob([], { type: "audio/webm" }), "audio.webm");
    body.append("content[audio_duration]", "1");
    const answer = await fetch(`${t.url}/api/chats/${direct.id}/messages`, { method: "POST", headers: { Authorization: `Bearer ${tokens.owner}`, ...scope }, body });
    expect(answer.status).toBe(422);
    expect(JSON.stringify(await answer.json())).toContain("A gravação está vazia.");
  });
});

describe("the files list", () => {
  it("names who sent each file and when, and brings the page size into 1–100", async () => {
    const direct = await ownerManagerDirect();
    const page = await as("owner", "GET", `/chats/${direct.id}/files?per_page=2`);
    expect(page.status).toBe(200);
    expect(page.body.data.data).toHaveLength(2);
    expect(page.body.data.last_page).toBe(2);
    expect(page.body.data.data[0]).toMatchObject({ sender: { name: DEMO.users.manager.name }, created_at: expect.any(String) });
    for (const [asked, rows] of [["0", 1], ["-5", 1], ["1000", 3]] as const) {
      const answer = await as("owner", "GET", `/chats/${direct.id}/files?per_page=${asked}`);
      expect(answer.status).toBe(200);
      expect(answer.body.data.data).toHaveLength(rows);
    }
  });

  it.each([
    ["no token", null, {}, 401],
    ["someone outside the chat", "member", scope, 404],
    ["another company's scope", "owner", { "X-Enterprise-Id": "00000000-0000-4000-8000-000000000000" }, 404],
  ] as const)("refuses %s", async (_, who, headers, status) => {
    const direct = await ownerManagerDirect();
    expect((await as(who, "GET", `/chats/${direct.id}/files`, headers)).status).toBe(status);
  });
});
