import { randomUUID } from "node:crypto";
import { beforeEach, describe, expect, it } from "vitest";
import { DEMO, useTestServer, companyHeaders as scope } from "./support.js";

const t = useTestServer();
let [owner, manager] = ["", ""];

beforeEach(async () => {
  [owner, manager] = await t.tokensOf("owner", "manager");
});

/** A seeded card of the product board without comments. */
const quietCard = () =>
  t.server.services.db
    .prepare(
      `SELECT c.id, c.uuid FROM cards c JOIN card_pivots p ON p.card_id = c.id JOIN environments e ON e.id = p.environment_id
       WHERE e.uuid = ? AND c.parent_card_id IS NULL AND NOT EXISTS (SELECT 1 FROM card_comments k WHERE k.card_id = c.id) ORDER BY c.id LIMIT 1`,
    )
    .get(DEMO.environments.product.uuid) as { id: number; uuid: string };

async function send(token: string, path: string, fields: [string, string | Blob, string?][]) {
  const form = new FormData();
  for (const [name, value, fileName] of fields) {
    if (typeof value === "string") form.append(name, value);
    else form.append(name, value, fileName);
  }
  const answer = await fetch(`${t.url}/api${path}`, { method: "POST", headers: { Authorization: `Bearer ${token}`, ...scope }, body: form });
  return { status: answer.status, body: (await answer.json()) as any };
}

const comment = (token: string, cardId: number, text: string, uuid = randomUUID(), extra: [string, string | Blob, string?][] = []) =>
  send(token, `/cards/${cardId}/comments`, [["comment", text], ["name_user", "ignored"], ["uuid", uuid], ...extra]);

const cardRecord = async (uuid: string) => (await t.call("GET", `/api/card/${uuid}?include=history,comments`, { token: owner, headers: scope })).body;

describe("card comments", () => {
  it("stores a comment once per uuid and serves the count on the card record", async () => {
    const card = quietCard();
    const uuid = randomUUID();
    const mention = JSON.stringify({ type: "mention", value: "Marcos Gerente", user_id: 999_999, id: "x" });
    const first = await comment(owner, card.id, "Primeiro @Marcos", uuid, [["mentions[]", mention]]);
    expect(first.status).toBe(201);
    expect(first.body).toMatchObject({ comments_count: 1, data: { uuid, comment: "Primeiro @Marcos", mentions: [] } });
    expect(first.body.warning).toBeUndefined();
    expect((await comment(owner, card.id, "De novo", uuid)).status).toBe(409);

    const details = await cardRecord(card.uuid);
    expect(details.card.comments_count).toBe(1);
    expect(details.comments.data.map((c: any) => c.uuid)).toEqual([uuid]);
    expect(details.history.data[0]).toMatchObject({ type: "add", field: "comment" });
  });

  it.each([
    ["a blocked extension, whatever its case", [["attachments[]", new Blob(["MZ"]), "setup.EXE"]], "Arquivos .exe não são permitidos."],
    ["an eleventh file", Array.from({ length: 11 }, (_, i) => ["attachments[]", new Blob(["x"]), `f${i}.txt`]), "O limite máximo é de 10 arquivos por mensagem."],
  ] as [string, [string, Blob, string][], string][])("refuses %s and stores nothing", async (_case, files, text) => {
    const card = quietCard();
    const answer = await comment(owner, card.id, "Com arquivos", randomUUID(), files);
    expect(answer.status).toBe(422);
    expect(JSON.stringify(answer.body.errors)).toContain(text);
    expect((await cardRecord(card.uuid)).card.comments_count).toBe(0);
  });

  it("keeps files of a comment and lets only its author edit or delete it", async () => {
    const card = quietCard();
    const made = await comment(owner, card.id, "Com foto", randomUUID(), [["attachments[]", new Blob(["png"], { type: "image/png" }), "foto.png"]]);
    expect(made.body.data.attachments).toMatchObject([{ original_name: "foto.png", kind: "image", mime_type: "image/png" }]);
    const id = made.body.data.id as number;

    const foreignEdit = await send(manager, `/comments/${id}?_method=PUT`, [["comment", "Trocado"]]);
    expect(foreignEdit.status).toBe(403);
    expect((await t.call("DELETE", `/api/comments/${id}`, { token: manager, headers: scope })).status).toBe(403);

    const edited = await send(owner, `/comments/${id}?_method=PUT`, [["comment", "Trocado"], ["delete_attachments[]", String(made.body.data.attachments[0].id)]]);
    expect(edited.body.data).toMatchObject({ comment: "Trocado", attachments: [] });
    const removed = await t.call("DELETE", `/api/comments/${id}`, { token: owner, headers: scope });
    expect(removed.body.comments_count).toBe(0);
  });

  it("answers a stored comment whose mention notice failed as a success with a warning, without database text", async () => {
    const card = quietCard();
    const managerId = (t.server.services.db.prepare("SELECT id FROM users WHERE email = ?").pluck().get(DEMO.users.manager.email)) as number;
    t.server.services.db.exec("CREATE TRIGGER refuse_notices BEFORE INSERT ON notifications BEGIN SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed'); END");
    try {
      const mention = JSON.stringify({ type: "mention", value: "Marcos", user_id: managerId, id: "m" });
      const answer = await comment(owner, card.id, "Olá @Marcos", randomUUID(), [["mentions[]", mention]]);
      expect(answer.status).toBe(201);
      expect(answer.body.warning).toMatch(/não foi possível avisar/);
      expect(JSON.stringify(answer.body)).not.toMatch(/FOREIGN KEY|constraint/i);
      expect((await cardRecord(card.uuid)).card.comments_count).toBe(1);
    } finally {
      t.server.services.db.exec("DROP TRIGGER refuse_notices");
    }
  });
});

describe("comment pages", () => {
  type Page = { data: { id: number; comment: string }[]; next_cursor: string | null; comments_count: number };
  const page = async (cardId: number, query: string) => t.call<Page>("GET", `/api/cards/${cardId}/comments?${query}`, { token: owner, headers: scope });
  /** Comments written straight into the card, some sharing a second and some older than ids before them. */
  const seedComments = (cardId: number, stamps: string[]) => {
    const userId = t.server.services.db.prepare("SELECT id FROM users WHERE email = ?").pluck().get(DEMO.users.owner.email);
    const insert = t.server.services.db.prepare(
      "INSERT INTO card_comments (uuid, card_id, user_id, name_user, comment, mentions, created_at, updated_at) VALUES (?, ?, ?, 'Olívia', ?, '[]', ?, ?)",
    );
    stamps.forEach((stamp, i) => insert.run(randomUUID(), cardId, userId, `c${i}`, stamp, stamp));
  };
  const stamps = Array.from({ length: 45 }, (_, i) => `2026-03-01 10:${String(Math.floor(((i * 7) % 45) / 3)).padStart(2, "0")}:00`);
  /** The texts in the order the service must show them: by creation time, then by id. */
  const expected = () =>
    stamps
      .map((stamp, i) => ({ stamp, i }))
      .sort((a, b) => (a.stamp === b.stamp ? a.i - b.i : a.stamp < b.stamp ? -1 : 1))
      .map((c) => `c${c.i}`);

  it("walks back from the newest by creation time then id, never repeating or skipping, with the count of all", async () => {
    const card = quietCard();
    seedComments(card.id, stamps);
    const seen: string[][] = [];
    let cursor: string | null = null;
    do {
      const answer: { status: number; body: Page } = await page(card.id, `limit=20${cursor ? `&cursor=${cursor}` : ""}`);
      expect(answer.status).toBe(200);
      expect(answer.body.comments_count).toBe(45);
      seen.unshift(answer.body.data.map((c) => c.comment));
      cursor = answer.body.next_cursor;
    } while (cursor);
    expect(seen.map((p) => p.length)).toEqual([5, 20, 20]);
    // the card record's newest comments are the first page, with its cursor
    const first = (await page(card.id, "limit=20")).body;
    expect((await cardRecord(card.uuid)).comments).toEqual({ data: first.data, next_cursor: first.next_cursor });
    expect(seen.flat()).toEqual(expected());
    // without a limit the whole list, oldest first
    expect((await page(card.id, "")).body).toMatchObject({ next_cursor: null });
    expect((await page(card.id, "")).body.data.map((c) => c.comment)).toEqual(expected());
  });

  it("keeps the pages still to come when comments are added or the last one shown is deleted between pages", async () => {
    const card = quietCard();
    seedComments(card.id, stamps);
    const first = (await page(card.id, "limit=20")).body;
    expect((await comment(owner, card.id, "Chegou no meio")).status).toBe(201);
    // the oldest comment of the first page goes away: the cursor still knows where it stood
    expect((await t.call("DELETE", `/api/comments/${first.data[0]!.id}`, { token: owner, headers: scope })).status).toBe(200);
    const second = (await page(card.id, `limit=20&cursor=${first.next_cursor}`)).body;
    const third = (await page(card.id, `limit=20&cursor=${second.next_cursor}`)).body;
    expect(third.next_cursor).toBeNull();
    expect([...third.data, ...second.data, ...first.data].map((c) => c.comment)).toEqual(expected());
    expect(second.comments_count).toBe(45);
  });

  it.each([
    ["a cursor that is not one", () => "bm90LWEtY3Vyc29y", 422],
    ["the cursor of another card", async () => {
      const other = quietCard();
      seedComments(other.id, stamps.slice(0, 3));
      return (await page(other.id, "limit=1")).body.next_cursor!;
    }, 422],
  ] as [string, () => string | Promise<string>, number][])("refuses %s", async (_case, cursorOf, status) => {
    const cursor = await cursorOf();
    const card = quietCard();
    seedComments(card.id, stamps.slice(0, 2));
    const answer = await page(card.id, `limit=5&cursor=${encodeURIComponent(cursor)}`);
    expect(answer.status).toBe(status);
  });

  it.each([["limit=0"], ["limit=501"], ["limit=dez"]])("refuses the page size %s", async (query) => {
    expect((await page(quietCard().id, query)).status).toBe(422);
  });
});

describe("card history", () => {
  it("records a title change, a due date and a move as typed entries, newest first", async () => {
    const card = quietCard();
    const headers = scope;
    await t.call("PUT", `/api/card/${card.id}`, { token: owner, headers, body: { title: "Título novo" } });
    await t.call("PUT", `/api/card/${card.id}`, { token: owner, headers, body: { title: "Título novo", due_date: "2027-01-10 12:00:00" } });
    const history = (await t.call("GET", `/api/card/${card.uuid}/history`, { token: owner, headers })).body.data;
    expect(history.slice(0, 2)).toMatchObject([
      { type: "alter", field: "due_date", old_value: null, new_value: "2027-01-10 12:00:00" },
      { type: "alter", field: "title", new_value: "Título novo", user: { name: DEMO.users.owner.name } },
    ]);
    // the unchanged title of the second write is not an entry
    expect(history.filter((h: any) => h.field === "title" && h.type === "alter")).toHaveLength(1);
  });
});
