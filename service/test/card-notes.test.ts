import { describe, expect, it } from "vitest";
import { useTestServer, signInEachTest, sqlOf, companyHeaders as scope } from "./support.js";

const t = useTestServer();
type Who = "owner" | "manager" | "member";
const { tokens } = signInEachTest(t, ["owner", "manager", "member"]);
const sql = sqlOf(t);

const as = (who: Who, method: string, path: string, body?: unknown) => t.call(method, `/api${path}`, { token: tokens[who], body, headers: scope });
/** A live top-level card of a demo board. */
const cardOn = (board: string) =>
  sql.one<{ id: number; uuid: string }>(
    `SELECT c.id, c.uuid FROM cards c JOIN card_pivots p ON p.card_id = c.id JOIN environments e ON e.id = p.environment_id
     WHERE e.name = ? AND c.parent_card_id IS NULL AND c.deleted_at IS NULL ORDER BY c.id LIMIT 1`,
    board,
  );
const notesCount = async (uuid: string) => (await as("owner", "GET", `/card/${uuid}`)).body.card.notes_count;

describe("card notes", () => {
  it("are read with the card and written with its edit right; a stale base is refused with what the note holds", async () => {
    const card = cardOn("Produto");
    const created = await as("member", "POST", "/note/card", { card_id: card.id, title: "Ata", description: "[]", tag: null, status: "Ativa", enterprise_id: "1" });
    expect(created.status).toBe(200);
    const note = created.body.note;
    expect(note).toMatchObject({ card_id: card.id, title: "Ata", version: 1 });
    expect(await notesCount(card.uuid)).toBe(1);

    const listed = await as("manager", "GET", `/note/card?card_id=${card.id}`);
    expect(listed.status).toBe(200);
    expect(listed.body.data).toMatchObject({ card_id: card.id, folders: [], notes: [{ id: note.id, title: "Ata" }] });
    // a card's notes stay out of the person's own notes
    expect(sql.one<{ n: number }>("SELECT COUNT(*) AS n FROM notes WHERE card_id = ?", card.id).n).toBe(1);

    const saved = await as("owner", "POST", `/note/${note.id}/update/card`, { card_id: card.id, title: "Ata 2", description: "[]", base_version: 1 });
    expect(saved).toMatchObject({ status: 200, body: { version: 2 } });
    const stale = await as("member", "POST", `/note/${note.id}/update/card`, { card_id: card.id, title: "antiga", description: "[]", base_version: 1 });
    expect(stale.status).toBe(409);
    expect(stale.body).toMatchObject({ error: "version_conflict", current_version: 2, title: "Ata 2" });
    // naming another card than the note's is not a way around the check
    const other = cardOn("Marketing");
    expect((await as("owner", "POST", `/note/${note.id}/update/card`, { card_id: other.id, title: "x", description: "[]" })).status).toBe(404);

    expect((await as("member", "DELETE", `/note/${note.id}`)).status).toBe(200);
    expect(await notesCount(card.uuid)).toBe(0);
  });

  it("a viewer of the card reads them but writes nothing; someone off the board does not see them", async () => {
    const card = cardOn("Financeiro");
    const note = (await as("owner", "POST", "/note/card", { card_id: card.id, title: "Contas", description: "[]" })).body.note;
    expect((await as("member", "GET", `/note/card?card_id=${card.id}`)).status).toBe(200);
    for (const [method, path, body] of [
      ["POST", "/note/card", { card_id: card.id, title: "x", description: "[]" }],
      ["POST", `/note/${note.id}/update/card`, { title: "x", description: "[]", base_version: 1 }],
      ["DELETE", `/note/${note.id}`, undefined],
    ] as const) {
      expect((await as("member", method, path, body)).status, `member ${method} ${path}`).toBe(403);
    }
    expect((await as("manager", "GET", `/note/card?card_id=${card.id}`)).status).toBe(404);
    expect((await as("manager", "POST", `/note/${note.id}/update/card`, { title: "x", description: "[]" })).status).toBe(404);
    expect((await as("manager", "DELETE", `/note/${note.id}`)).status).toBe(404);
    // a folder of the person's own notes is not a folder of the card
    const own = sql.one<{ id: number }>("SELECT id FROM note_folders WHERE card_id IS NULL LIMIT 1");
    expect((await as("owner", "POST", "/note/card", { card_id: card.id, title: "x", description: "[]", folder_note_id: own.id })).status).toBe(422);
  });
});

describe("moving a note folder", () => {
  const folder = async (name: string, parent_id: number | null = null) =>
    (await as("owner", "POST", "/folder-note", { name, parent_id })).body.folder.id as number;
  const move = (item_id: number, target_folder_id: number | null, position: number) =>
    as("owner", "POST", "/notes/move-item", { item_type: "folder", item_id, target_folder_id, position });
  const childrenOf = (parent: number | null) =>
    sql.all<{ name: string }>("SELECT name FROM note_folders WHERE parent_id IS ? AND card_id IS NULL AND name LIKE 'T-%' ORDER BY position, name, id", parent).map((f) => f.name);

  it("goes into the target at the index asked, never inside itself, and only for its owner", async () => {
    const a = await folder("T-a");
    const b = await folder("T-b");
    const c = await folder("T-c");
    expect((await move(c, null, 0)).status).toBe(200);
    expect(childrenOf(null)).toEqual(["T-c", "T-a", "T-b"]);
    expect((await move(b, a, 0)).status).toBe(200);
    expect(childrenOf(a)).toEqual(["T-b"]);
    expect(childrenOf(null)).toEqual(["T-c", "T-a"]);
    expect((await move(a, b, 0)).status).toBe(409);
    expect((await move(a, a, 0)).status).toBe(409);
    expect((await as("member", "POST", "/notes/move-item", { item_type: "folder", item_id: c, target_folder_id: null, position: 0 })).status).toBe(404);
  });
});

describe("note folder depth", () => {
  const folder = async (name: string, parent_id: number | null = null) => as("owner", "POST", "/folder-note", { name, parent_id });
  /** A chain of `levels` folders, each inside the one before; their ids from the top. */
  const chain = async (prefix: string, levels: number) => {
    const ids: number[] = [];
    for (let i = 0; i < levels; i++) ids.push((await folder(`${prefix}${i}`, ids.at(-1) ?? null)).body.folder.id);
    return ids;
  };

  it("goes five levels deep on create, on both moves, counting the whole moved subtree", async () => {
    const deep = await chain("D-", 5);
    const sixth = await folder("D-5", deep[4]!);
    expect(sixth.status).toBe(422);
    expect(sixth.body.errors.parent_id).toBeTruthy();

    const pair = await chain("P-", 2);
    // the pair under the fourth level would reach a sixth
    expect((await as("owner", "POST", "/folder-note/move", { folder_id: pair[0], folder_to_id: deep[3] })).status).toBe(422);
    expect((await as("owner", "POST", "/notes/move-item", { item_type: "folder", item_id: pair[0], target_folder_id: deep[3], position: 0 })).status).toBe(422);
    expect((await as("owner", "POST", "/notes/move-item", { item_type: "folder", item_id: pair[0], target_folder_id: deep[2], position: 0 })).status).toBe(200);
    expect(sql.one<{ parent_id: number }>("SELECT parent_id FROM note_folders WHERE id = ?", pair[0]).parent_id).toBe(deep[2]);
  });
});

describe("folders of a card's notes", () => {
  it("are made and changed with the card's edit right and keep to that card", async () => {
    const card = cardOn("Produto");
    const made = await as("member", "POST", "/folder-note", { name: "Atas", card_id: card.uuid });
    expect(made.status).toBe(200);
    const id = made.body.folder.id as number;
    expect(sql.one<{ card_id: number }>("SELECT card_id FROM note_folders WHERE id = ?", id).card_id).toBe(card.id);
    const listed = await as("owner", "GET", `/note/card?card_id=${card.id}`);
    expect(listed.body.data.folders).toMatchObject([{ id, name: "Atas" }]);
    // another editor of the card renames it; the person's own folders are no place for it
    expect((await as("owner", "PUT", `/folder-note/${id}`, { name: "Atas 2" })).status).toBe(200);
    const own = sql.one<{ id: number }>("SELECT id FROM note_folders WHERE card_id IS NULL AND user_id = (SELECT id FROM users WHERE email = 'owner@demo.vorn.test') LIMIT 1");
    expect((await as("owner", "POST", "/folder-note/move", { folder_id: id, folder_to_id: own.id })).status).toBe(404);
    const note = (await as("owner", "POST", "/note/card", { card_id: card.id, title: "Ata", description: "[]" })).body.note;
    expect((await as("member", "POST", "/folder-note/move-note", { note_id: note.id, folder_note_id: id })).status).toBe(200);
    expect((await as("owner", "POST", "/folder-note/move-note", { note_id: note.id, folder_note_id: own.id })).status).toBe(404);

    const finance = cardOn("Financeiro");
    expect((await as("member", "POST", "/folder-note", { name: "x", card_id: finance.uuid })).status).toBe(403);
    expect((await as("manager", "POST", "/folder-note", { name: "x", card_id: finance.uuid })).status).toBe(404);
    const financeFolder = (await as("owner", "POST", "/folder-note", { name: "Contas", card_id: finance.uuid })).body.folder.id;
    expect((await as("manager", "DELETE", `/folder-note/${financeFolder}`)).status).toBe(404);
    expect((await as("member", "DELETE", `/folder-note/${financeFolder}`)).status).toBe(403);
  });
});
