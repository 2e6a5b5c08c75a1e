import { beforeEach, describe, expect, it } from "vitest";
import { DEMO, useTestServer, companyHeaders as scope, pushSocketsEachTest, sqlOf } from "./support.js";

const t = useTestServer();
let [owner, manager, member] = ["", "", ""];

beforeEach(async () => {
  [owner, manager, member] = await t.tokensOf("owner", "manager", "member");
});
const { socketOn } = pushSocketsEachTest(t);

const { db, one } = sqlOf(t);
const envOf = (uuid: string) => one<{ id: number; enterprise_id: number; folder_id: number | null; name: string }>("SELECT * FROM environments WHERE uuid = ?", uuid);
const company = () => envOf(DEMO.environments.product.uuid).enterprise_id;
const as = (token: string, body?: unknown) => ({ token, headers: scope, ...(body === undefined ? {} : { body }) });

async function createEnvironment(token: string, extra: Record<string, unknown> = {}) {
  return t.call("POST", "/api/environment", as(token, { name: "Novo", enterprise_id: company(), permission: "public", photo: "", folder_id: null, lead: true, color: "#3b82f6", ...extra }));
}

describe("environment list and creation", () => {
  it("lists what the caller can open, with the role, the favourite mark and can_manage", async () => {
    const mine = await t.call("GET", `/api/environment/user?enterprise_id=${company()}`, as(member));
    expect(mine.status).toBe(200);
    const names = mine.body.environments.map((e: { name: string }) => e.name);
    expect(names).toContain(DEMO.environments.finance.name);
    const finance = mine.body.environments.find((e: { uuid: string }) => e.uuid === DEMO.environments.finance.uuid);
    expect(finance).toMatchObject({ role_environment: "view", can_manage: false, is_favorite: false });
  });

  it("creates an environment owned by its creator inside a folder of the company", async () => {
    const folder = await t.call("POST", "/api/folder", as(owner, { name: "Projetos", parent_id: null, enterprise_id: company(), emoji: "" }));
    expect(folder.status).toBe(200);
    const created = await createEnvironment(manager, { folder_id: folder.body.folder.id, permission: "private", photo: "🔥" });
    expect(created.status).toBe(200);
    expect(created.body.environment).toMatchObject({ name: "Novo", folder_id: folder.body.folder.id, permission: "private", photo: "🔥", role_environment: "owner" });
    const tree = await t.call("GET", `/api/folder?enterprise_id=${company()}`, as(manager));
    const made = tree.body.folders.find((f: { folder: { id: number } }) => f.folder.id === folder.body.folder.id);
    expect(made.folder.environments.map((e: { name: string }) => e.name)).toEqual(["Novo"]);
    // a private environment is nobody else's to see
    const other = await t.call("GET", `/api/environment/user?enterprise_id=${company()}`, as(owner));
    expect(other.body.environments.map((e: { name: string }) => e.name)).not.toContain("Novo");
  });

  it.each([
    ["a plain member", () => member, {}, 403],
    ["a folder of no company of the caller", () => owner, { folder_id: 999 }, 422],
    ["an empty name", () => owner, { name: " " }, 422],
  ])("refuses creation by %s", async (_what, token, extra, status) => {
    expect((await createEnvironment(token(), extra)).status).toBe(status);
  });
});

describe("environment edits", () => {
  it("a rename keeps the folder it does not mention; a null folder moves it to the root", async () => {
    const folder = (await t.call("POST", "/api/folder", as(owner, { name: "Pasta", parent_id: null, enterprise_id: company(), emoji: "" }))).body.folder;
    const env = envOf(DEMO.environments.product.uuid);
    expect((await t.call("PUT", `/api/environment/${env.id}`, as(owner, { folder_id: folder.id }))).status).toBe(200);
    expect((await t.call("PUT", `/api/environment/${env.id}`, as(owner, { name: "Produto 2" }))).status).toBe(200);
    expect(envOf(DEMO.environments.product.uuid)).toMatchObject({ name: "Produto 2", folder_id: folder.id });
    await t.call("PUT", `/api/environment/${env.id}`, as(owner, { folder_id: null }));
    expect(envOf(DEMO.environments.product.uuid).folder_id).toBeNull();
  });

  it("colour and emoji replace each other", async () => {
    const env = envOf(DEMO.environments.product.uuid);
    const emoji = await t.call("PUT", "/api/environment/color/emoji", as(owner, { id: env.id, color: null, photo: "🎯" }));
    expect(emoji.body.environment).toMatchObject({ photo: "🎯", color: null });
    const colour = await t.call("PUT", "/api/environment/color/emoji", as(owner, { id: env.id, color: "#ef4444", photo: null }));
    expect(colour.body.environment).toMatchObject({ photo: "", color: "#ef4444" });
  });

  it.each([
    ["PUT", (id: number) => `/api/environment/${id}`, { name: "X" }],
    ["PUT", () => "/api/environment/color/emoji", (id: number) => ({ id, color: "#ef4444", photo: null })],
    ["DELETE", (id: number) => `/api/environment/${id}`, {}],
  ] as const)("%s %s needs more than editing rights", async (method, path, body) => {
    const env = envOf(DEMO.environments.product.uuid);
    const payload = typeof body === "function" ? body(env.id) : body;
    expect((await t.call(method, path(env.id), as(member, payload))).status).toBe(403);
  });
});

describe("environment deletion", () => {
  it("keeps shared cards on their other board, trashes the rest, and tells the preview beforehand", async () => {
    const product = envOf(DEMO.environments.product.uuid);
    const marketing = envOf(DEMO.environments.marketing.uuid);
    const card = one<{ card_id: number }>("SELECT card_id FROM card_pivots WHERE environment_id = ? ORDER BY id LIMIT 1", marketing.id).card_id;
    const other = one<{ card_id: number }>("SELECT card_id FROM card_pivots WHERE environment_id = ? ORDER BY id DESC LIMIT 1", marketing.id).card_id;
    const column = one<{ id: number }>("SELECT id FROM pipelines WHERE environment_id = ? ORDER BY sort LIMIT 1", product.id).id;
    db().prepare("INSERT INTO card_pivots (card_id, pipeline_id, environment_id, sort_card, default_environment) VALUES (?, ?, ?, 99, 0)").run(card, column, product.id);

    const preview = await t.call("GET", `/api/environment/${marketing.id}/shared-cards-preview`, as(owner));
    expect(preview.body).toMatchObject({ total: 1, destination_environments: [{ id: product.id, name: DEMO.environments.product.name, cards: 1 }] });

    const gone = await t.call("DELETE", `/api/environment/${marketing.id}`, as(owner, { migrate_shared_cards: true, copy_custom_fields: true, copy_field_files: true }));
    expect(gone.status).toBe(200);
    expect(one<{ deleted_at: string | null }>("SELECT deleted_at FROM cards WHERE id = ?", card).deleted_at).toBeNull();
    expect(one<{ n: number }>("SELECT COUNT(*) n FROM card_pivots WHERE card_id = ? AND environment_id = ?", card, marketing.id).n).toBe(0);
    expect(one<{ deleted_at: string | null }>("SELECT deleted_at FROM cards WHERE id = ?", other).deleted_at).not.toBeNull();
    const list = await t.call("GET", `/api/environment/user?enterprise_id=${company()}`, as(owner));
    expect(list.body.environments.map((e: { uuid: string }) => e.uuid)).not.toContain(DEMO.environments.marketing.uuid);
  });

  it("refuses to delete the company's last environment with 403, and a replacement takes its place", async () => {
    const product = envOf(DEMO.environments.product.uuid);
    const marketing = envOf(DEMO.environments.marketing.uuid);
    expect((await t.call("DELETE", `/api/environment/${marketing.id}`, as(owner, {}))).status).toBe(200);
    db().prepare("UPDATE environments SET deleted_at = '2026-01-01 00:00:00' WHERE enterprise_id = ? AND id != ?").run(product.enterprise_id, product.id);
    const refused = await t.call("DELETE", `/api/environment/${product.id}`, as(owner, {}));
    expect(refused.status).toBe(403);
    expect(refused.body.message).toMatch(/pelo menos um ativo/);

    // someone else's environment cannot be named as the one replaced
    expect((await createEnvironment(manager, { old_environment_id: product.id })).status).toBe(403);
    const replaced = await createEnvironment(owner, { name: "Substituto", old_environment_id: product.id });
    expect(replaced.status).toBe(200);
    const list = await t.call("GET", `/api/environment/user?enterprise_id=${company()}`, as(owner));
    expect(list.body.environments.map((e: { name: string }) => e.name)).toEqual(["Substituto"]);
  });
});

describe("favourites and the folder tree", () => {
  it("toggles the caller's own favourite and lists it in the tree", async () => {
    const env = envOf(DEMO.environments.marketing.uuid);
    const product = envOf(DEMO.environments.product.uuid);
    expect((await t.call("POST", `/api/environment/${env.id}/favorite`, as(member))).body).toEqual({ data: { is_favorite: true } });
    const tree = await t.call("GET", `/api/folder?enterprise_id=${company()}`, as(member));
    expect(tree.body.favorite_environments.map((e: { id: number }) => e.id)).toEqual([product.id, env.id]);
    const others = await t.call("GET", `/api/folder?enterprise_id=${company()}`, as(owner));
    expect(others.body.favorite_environments.map((e: { id: number }) => e.id)).toEqual([product.id]);
    expect((await t.call("POST", `/api/environment/${env.id}/favorite`, as(member))).body).toEqual({ data: { is_favorite: false } });
  });

  it("names an environment's labels for those who can open it", async () => {
    const env = envOf(DEMO.environments.finance.uuid);
    db().prepare("INSERT INTO label_cards (environment_id, name, color, sort, created_at, updated_at) VALUES (?, 'Fiscal', '#ef4444', 0, '2026-01-01 00:00:00', '2026-01-01 00:00:00')").run(env.id);
    const tags = await t.call("GET", `/api/environment/${env.id}/tags`, as(member));
    expect(tags.body.tags).toEqual(expect.arrayContaining([expect.objectContaining({ name: "Fiscal", color: "#ef4444" })]));
    expect((await t.call("GET", `/api/environment/${env.id}/tags`, as(manager))).status).toBe(404);
  });

  it("answers only the caller's own tree", async () => {
    const ownerId = one<{ id: number }>("SELECT id FROM users WHERE email = ?", DEMO.users.owner.email).id;
    expect((await t.call("GET", `/api/folder?enterprise_id=${company()}&user_id=${ownerId}`, as(member))).status).toBe(403);
  });
});

describe("the card picker of the move dialog", () => {
  it("tells each card's chain, so a card's own subtree can be left out", async () => {
    const sub = one<{ id: number; parent_card_id: number }>("SELECT id, parent_card_id FROM cards WHERE parent_card_id IS NOT NULL AND checklist = 0 ORDER BY id LIMIT 1");
    const title = one<{ title: string }>("SELECT title FROM cards WHERE id = ?", sub.id).title;
    const answer = await t.call("GET", `/api/card/all-card/${company()}?search=${encodeURIComponent(title)}`, as(owner));
    const entry = answer.body.card.data.find((c: { id: number }) => c.id === sub.id);
    expect(entry.ancestor_ids).toEqual([sub.parent_card_id]);
  });
});

describe("moving a card to another environment", () => {
  it("tells the board it leaves which column lost it, and the board it joins where it is", async () => {
    const product = envOf(DEMO.environments.product.uuid);
    const marketing = envOf(DEMO.environments.marketing.uuid);
    const pivot = one<{ card_id: number; pipeline_id: number }>("SELECT card_id, pipeline_id FROM card_pivots WHERE environment_id = ? ORDER BY id LIMIT 1", product.id);
    const target = one<{ id: number }>("SELECT id FROM pipelines WHERE environment_id = ? ORDER BY sort LIMIT 1", marketing.id).id;
    const channel = (env: number) => `private-dev.enterprise.${product.enterprise_id}.environment.${env}`;
    const leaving = await socketOn(member, channel(product.id));
    const joining = await socketOn(member, channel(marketing.id));
    const moved = await t.call("PUT", "/api/card/move-environment", as(owner, { card_id: pivot.card_id, pipeline_id: target, destination_environment_id: marketing.id, options: { copy_data: true, copy_files: true } }));
    expect(moved.status).toBe(200);
    expect((await leaving.next((m) => m.event === "card.deleted")).data).toMatchObject({ card_id: pivot.card_id, environment_id: product.id, pipeline_id: pivot.pipeline_id });
    expect((await joining.next((m) => m.event === "card.created")).data).toMatchObject({ card_id: pivot.card_id, environment_id: marketing.id, pipeline_id: target });
  });

  it.each([
    ["a destination the caller only views", () => member, DEMO.environments.finance.uuid, 403],
    ["a column of another environment", () => owner, DEMO.environments.marketing.uuid, 404],
  ])("refuses %s", async (_what, token, destination, status) => {
    const product = envOf(DEMO.environments.product.uuid);
    const card = one<{ card_id: number }>("SELECT card_id FROM card_pivots WHERE environment_id = ? ORDER BY id LIMIT 1", product.id).card_id;
    const env = envOf(destination);
    const column = status === 404 ? one<{ id: number }>("SELECT id FROM pipelines WHERE environment_id = ? LIMIT 1", product.id).id : one<{ id: number }>("SELECT id FROM pipelines WHERE environment_id = ? LIMIT 1", env.id).id;
    const answer = await t.call("PUT", "/api/card/move-environment", as(token(), { card_id: card, pipeline_id: column, destination_environment_id: env.id }));
    expect(answer.status).toBe(status);
  });

  it("refuses to put a card under its own subtask", async () => {
    const sub = one<{ id: number; parent_card_id: number }>("SELECT id, parent_card_id FROM cards WHERE parent_card_id IS NOT NULL AND checklist = 0 ORDER BY id LIMIT 1");
    const answer = await t.call("PUT", `/api/task/move-subtask/${sub.parent_card_id}`, as(owner, { pipeline_id: null, parent_card_id: sub.id }));
    expect(answer.status).toBe(422);
  });
});
