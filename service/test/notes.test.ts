import { describe, expect, it } from "vitest";
import { NOTES_DEMO } from "../src/db/seed-notes.js";
import { DEMO, useTestServer, signInEachTest, companyHeaders as scope } from "./support.js";

const t = useTestServer();
type Who = "owner" | "manager" | "member";
const { tokens, ids } = signInEachTest(t, ["owner", "manager", "member"]);

const as = (who: Who, method: string, path: string, body?: unknown) => t.call(method, `/api${path}`, { token: tokens[who], body, headers: scope });
const noteOf = async (who: Who, uuid: string) => (await as(who, "GET", `/note/${uuid}`)).body.data.note;
const list = async (who: Who, query: Record<string, string> = {}) => {
  const { body } = await as(who, "GET", `/notes/user/${ids[who]}/enterprise/${(await noteCompany())}?${new URLSearchParams(query)}`);
  return body.data;
};
const noteCompany = async () => (t.server.services.db.prepare("SELECT id FROM enterprises WHERE uuid = ?").pluck().get(DEMO.enterprise.uuid) as number);

describe("note access", () => {
  it("a note is read and written only by its owner and the people it is shared with", async () => {
    const shared = await noteOf("owner", NOTES_DEMO.shared);
    const plan = await noteOf("owner", NOTES_DEMO.plan);
    expect(shared.users.map((u: any) => u.id)).toEqual([ids.owner, ids.member]);
    expect((await as("member", "GET", `/note/${shared.id}`)).status).toBe(200);
    for (const [who, method, path, body] of [
      ["member", "GET", `/note/${plan.uuid}`, undefined],
      ["manager", "GET", `/note/${shared.id}`, undefined],
      ["manager", "PATCH", `/note/${plan.id}/title`, { title: "x" }],
      ["manager", "PUT", `/note/${plan.id}/pin`, {}],
      ["manager", "POST", `/note/${plan.id}/claim`, undefined],
      ["manager", "GET", `/notes/${plan.id}/discussions`, undefined],
    ] as const) {
      expect((await as(who, method, path, body)).status, `${who} ${method} ${path}`).toBe(404);
    }
    // path segments that are neither a positive id nor a uuid name no note
    for (const bad of ["0", "-3", "1.5", "..%2F1", "abc"]) expect((await as("owner", "GET", `/note/${bad}`)).status).toBe(404);
  });

  it("only the owner shares, archives or trashes; a shared person may claim the note", async () => {
    const shared = await noteOf("owner", NOTES_DEMO.shared);
    expect((await as("member", "POST", `/note/${shared.id}/user`, { user_id: ids.manager })).status).toBe(403);
    expect((await as("member", "PUT", `/note/${shared.id}/excluded`, {})).status).toBe(403);
    expect((await as("member", "PUT", `/note/${shared.id}/archive`, {})).status).toBe(403);
    expect((await as("owner", "POST", `/note/${shared.id}/user`, { user_id: ids.manager })).status).toBe(200);
    expect((await as("manager", "GET", `/note/${shared.id}`)).status).toBe(200);
    expect((await as("member", "POST", `/note/${shared.id}/claim`)).status).toBe(200);
    const claimed = await noteOf("member", NOTES_DEMO.shared);
    expect(claimed.user_id).toBe(ids.member);
    expect(claimed.is_owner).toBe(true);
    // the former owner keeps access
    expect(claimed.users.map((u: any) => u.id).sort()).toEqual([ids.owner, ids.manager, ids.member].sort());
  });
});

describe("note saves", () => {
  it("a stale base version is refused with what the note holds now", async () => {
    const shared = await noteOf("owner", NOTES_DEMO.shared);
    const first = await as("member", "PATCH", `/note/${shared.id}/title`, { title: "Da Mariana", base_version: shared.version });
    expect(first.status).toBe(200);
    expect(first.body.version).toBe(shared.version + 1);
    const stale = await as("owner", "PATCH", `/note/${shared.id}/description`, { description: "[]", base_version: shared.version });
    expect(stale.status).toBe(409);
    expect(stale.body).toMatchObject({ error: "version_conflict", current_version: shared.version + 1, title: "Da Mariana", updated_by: { name: DEMO.users.member.name } });
    expect((await noteOf("owner", NOTES_DEMO.shared)).description).not.toBe("[]");
    // a save based on the current version goes through; a title of spaces is no title
    const next = await as("owner", "PATCH", `/note/${shared.id}/title`, { title: "   ", info: "", base_version: stale.body.current_version });
    expect(next.status).toBe(200);
    expect((await noteOf("owner", NOTES_DEMO.shared)).title).toBeNull();
  });

  it("creates a note for the user, in their own folder only", async () => {
    const created = await as("member", "POST", "/note", { title: null, info: "", description: null, enterprise_id: "1" });
    expect(created.status).toBe(200);
    expect(created.body.note).toMatchObject({ user_id: ids.member, version: 1, title: null });
    const plan = await noteOf("owner", NOTES_DEMO.plan);
    expect((await as("member", "POST", "/note", { folder_note_id: plan.folder_note_id })).status).toBe(404);
  });
});

describe("note locks", () => {
  it("one holder at a time; only the holder transfers; others cannot write meanwhile", async () => {
    const shared = await noteOf("owner", NOTES_DEMO.shared);
    const lock = await as("owner", "POST", `/note/${shared.id}/lock`);
    expect(lock.status).toBe(200);
    expect(lock.body.locked_by).toMatchObject({ id: ids.owner, name: DEMO.users.owner.name });
    const refused = await as("member", "POST", `/note/${shared.id}/lock`);
    expect(refused.status).toBe(409);
    expect(refused.body.error).toBe("note_locked");
    expect((await as("member", "PATCH", `/note/${shared.id}/title`, { title: "x", base_version: shared.version })).body.error).toBe("note_locked");
    expect((await as("member", "POST", `/note/${shared.id}/lock/transfer`, { to_user_id: ids.member })).body.error).toBe("lock_not_owned");
    expect((await as("owner", "POST", `/note/${shared.id}/lock/transfer`, { to_user_id: ids.manager })).status).toBe(404);
    const moved = await as("owner", "POST", `/note/${shared.id}/lock/transfer`, { to_user_id: ids.member });
    expect(moved.body.locked_by.id).toBe(ids.member);
    expect((await as("owner", "DELETE", `/note/${shared.id}/lock`)).status).toBe(200);
    expect((await noteOf("owner", NOTES_DEMO.shared)).lock.locked_by.id).toBe(ids.member);
    await as("member", "DELETE", `/note/${shared.id}/lock`);
    expect((await noteOf("owner", NOTES_DEMO.shared)).lock).toBeNull();
  });
});

describe("note lists", () => {
  it("tabs, scopes and an accent-insensitive search of every word", async () => {
    const titles = (page: any) => page.notes.map((n: any) => n.title).sort();
    expect(titles(await list("owner"))).toEqual(["Planejamento do trimestre", "Plano de ação da equipe"]);
    expect(titles(await list("owner", { filter: "archived" }))).toEqual(["Ideias antigas"]);
    expect(titles(await list("owner", { filter: "pinned" }))).toEqual(["Plano de ação da equipe"]);
    expect(titles(await list("owner", { filter: "no_folder" }))).toEqual(["Plano de ação da equipe"]);
    expect(titles(await list("member", { scope: "shared" }))).toEqual(["Plano de ação da equipe"]);
    expect(titles(await list("owner", { search: "acao EQUIPE" }))).toEqual(["Plano de ação da equipe"]);
    expect(titles(await list("owner", { search: "acao trimestre" }))).toEqual([]);
    const first = await list("owner", { limit: "1", page: "1" });
    expect(first).toMatchObject({ total_notes: 2, has_more: true });
    expect(first.folders[0]).toMatchObject({ name: NOTES_DEMO.folderName, notes: [{ title: "Planejamento do trimestre" }] });
    // someone else's list is not theirs to read
    expect((await as("member", "GET", `/notes/user/${ids.owner}/enterprise/${await noteCompany()}`)).status).toBe(403);
  });

  it("the manual order: a note moved to an index of the list shown stays there, pinned notes first", async () => {
    const made = (await as("owner", "POST", "/note", {})).body.note;
    const order = async () => (await list("owner")).notes.map((n: any) => n.title ?? made.id);
    expect(await order()).toEqual(["Plano de ação da equipe", made.id, "Planejamento do trimestre"]);
    const plan = await noteOf("owner", NOTES_DEMO.plan);
    expect((await as("owner", "POST", "/notes/move-item", { item_type: "note", item_id: plan.id, target_folder_id: plan.folder_note_id, position: 1 })).status).toBe(200);
    expect(await order()).toEqual(["Plano de ação da equipe", "Planejamento do trimestre", made.id]);
    // someone else's folder is no target
    expect((await as("member", "POST", "/notes/move-item", { item_type: "note", item_id: plan.id, target_folder_id: plan.folder_note_id, position: 0 })).status).toBe(404);
  });

  it("trash, restore and delete for good", async () => {
    const plan = await noteOf("owner", NOTES_DEMO.plan);
    expect((await as("owner", "DELETE", `/note/force-delete/${plan.id}`)).status).toBe(409);
    await as("owner", "PUT", `/note/${plan.id}/excluded`, {});
    expect((await list("owner", { filter: "excluded" })).notes.map((n: any) => n.id)).toEqual([plan.id]);
    expect((await as("member", "POST", "/trash/notes/restore", { items: [plan.id] })).status).toBe(404);
    expect((await as("owner", "POST", "/trash/notes/restore", { items: [plan.id] })).status).toBe(200);
    expect((await noteOf("owner", NOTES_DEMO.plan)).status).toBe("Ativa");
    await as("owner", "PUT", `/note/${plan.id}/excluded`, {});
    expect((await as("owner", "DELETE", `/note/force-delete/${plan.id}`)).status).toBe(200);
    expect((await as("owner", "GET", `/note/${plan.id}`)).status).toBe(404);
  });
});
