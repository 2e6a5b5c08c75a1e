import { describe, expect, it } from "vitest";
import { NOTES_DEMO } from "../src/db/seed-notes.js";
import { DEMO, companyHeaders as scope, signInEachTest, sqlOf, useTestServer } from "./support.js";

const t = useTestServer();
const { tokens } = signInEachTest(t, ["owner", "manager", "member"]);
const { one } = sqlOf(t);

const PNG = Buffer.from("89504e470d0a1a0a0000000d49484452", "hex");
const noteId = (uuid: string) => one<{ id: number }>("SELECT id FROM notes WHERE uuid = ?", uuid).id;

function store(who: keyof typeof tokens, fields: Record<string, string>, bytes: Buffer | string = PNG, name = "foto.png", type = "image/png") {
  const form = new FormData();
  for (const [key, value] of Object.entries(fields)) form.append(key, value);
  form.append("file", new Blob([typeof bytes === "string" ? bytes : new Uint8Array(bytes)], { type }), name);
  return fetch(`${t.url}/api/annotation/store-file`, { method: "POST", body: form, headers: { Authorization: `Bearer ${tokens[who]}`, ...scope } });
}

describe("editor files", () => {
  it("stores a file of a note its reader may write, typed from its bytes, and serves it under its own key", async () => {
    const answer = await store("member", { note_id: String(noteId(NOTES_DEMO.shared)) }, PNG, "disguised.txt", "text/plain");
    expect(answer.status).toBe(200);
    const { file } = (await answer.json()) as { file: { url: string; name: string; mime: string } };
    expect(file).toMatchObject({ name: "disguised.txt", mime: "image/png" });
    expect(file.url).toMatch(/\/api\/editor-files\/[A-Za-z0-9_-]{32}$/);
    const served = await fetch(file.url);
    expect(served.headers.get("content-type")).toBe("image/png");
    expect(served.headers.get("x-content-type-options")).toBe("nosniff");
    expect(Buffer.from(await served.arrayBuffer()).equals(PNG)).toBe(true);
  });

  it.each([
    ["someone else's note", "manager", () => ({ note_id: String(noteId(NOTES_DEMO.memberOwn)) }), 404],
    ["a note that does not exist", "owner", () => ({ note_id: "999999" }), 404],
    ["a malformed id", "owner", () => ({ card_id: "12abc" }), 422],
  ] as const)("refuses %s", async (_case, who, fields, status) => {
    const answer = await store(who, fields());
    expect(answer.status).toBe(status);
  });

  it("lists a non-media file of a card among the card's attachments, but not a picture", async () => {
    const card = one<{ id: number }>("SELECT c.id FROM cards c JOIN card_pivots p ON p.card_id = c.id JOIN environments e ON e.id = p.environment_id WHERE e.uuid = ? ORDER BY c.id LIMIT 1", DEMO.environments.product.uuid);
    const before = one<{ n: number }>("SELECT COUNT(*) AS n FROM annexes WHERE card_id = ?", card.id).n;
    expect((await store("owner", { card_id: String(card.id) }, "%PDF-1.4 x", "plano.pdf", "application/pdf")).status).toBe(200);
    expect((await store("owner", { card_id: String(card.id) })).status).toBe(200);
    expect(one<{ n: number }>("SELECT COUNT(*) AS n FROM annexes WHERE card_id = ?", card.id).n).toBe(before + 1);
  });

  it("answers nothing for an unknown or malformed key", async () => {
    expect((await fetch(`${t.url}/api/editor-files/${"a".repeat(32)}`)).status).toBe(404);
    expect((await fetch(`${t.url}/api/editor-files/..%2F..%2Fetc`)).status).toBe(404);
  });

  it("go with the demo data when it is restored", async () => {
    expect((await store("owner", { note_id: String(noteId(NOTES_DEMO.plan)) })).status).toBe(200);
    expect((await fetch(`${t.url}/api/__test/reset`, { method: "POST" })).status).toBe(200);
    expect(one<{ n: number }>("SELECT COUNT(*) AS n FROM editor_files").n).toBe(0);
  });

  it("needs a signed-in caller", async () => {
    const form = new FormData();
    form.append("file", new Blob([new Uint8Array(PNG)]), "a.png");
    expect((await fetch(`${t.url}/api/annotation/store-file`, { method: "POST", body: form, headers: scope })).status).toBe(401);
  });
});
