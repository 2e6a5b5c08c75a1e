import { describe, expect, it } from "vitest";
import { environmentsOfCardTree } from "../src/models/card-writes.js";
import { trashedCardEnvironments, trashedCardIdsOf } from "../src/models/trash.js";
import { DEMO, companyHeaders as scope, foreignBoard, pushSocketsEachTest, signInEachTest, sqlOf, useTestServer } from "./support.js";

const t = useTestServer();
const { tokens } = signInEachTest(t, ["owner", "manager", "member"] as const);
const { socketOn } = pushSocketsEachTest(t);
const { db, one, all } = sqlOf(t);

type Who = "owner" | "manager" | "member";
type Query = Record<string, string | number>;

const list = (who: Who, type: string, query: Query = {}) =>
  t.call("GET", `/api/trash/${type}?${new URLSearchParams(Object.entries(query).map(([k, v]) => [k, String(v)]))}`, { token: tokens[who], headers: scope });
const titles = async (who: Who, query: Query = {}) => (await list(who, "cards", { per_page: 100, ...query })).body.data.map((r: { title: string }) => r.title);
const send = (who: Who, method: string, path: string, body: unknown, headers: Record<string, string> = {}) =>
  t.call(method, `/api/${path}`, { token: tokens[who], headers: { ...scope, ...headers }, body });

const envId = (uuid: string) => one<{ id: number }>("SELECT id FROM environments WHERE uuid = ?", uuid).id;
const idOf = (table: string, column: string, value: string) => one<{ id: number }>(`SELECT id FROM ${table} WHERE ${column} = ?`, value).id;
const seeded = {
  financeCard: () => idOf("cards", "title", "Assinatura de jornal antiga"),
  marketingCard: () => idOf("cards", "title", "Anúncio em revista impressa"),
  column: () => idOf("pipelines", "name", "Sprint Q1"),
  environment: () => idOf("environments", "name", "Eventos 2025"),
  ownerNote: () => idOf("notes", "title", "Rascunho da apresentação"),
  managerNote: () => idOf("notes", "title", "Lista de compras do escritório"),
};
const productColumn = (name: string) =>
  one<{ id: number }>("SELECT p.id FROM pipelines p JOIN environments e ON e.id = p.environment_id WHERE e.uuid = ? AND p.name = ?", DEMO.environments.product.uuid, name).id;
const liveCards = (column: number) =>
  all<{ id: number }>("SELECT c.id FROM card_pivots p JOIN cards c ON c.id = p.card_id WHERE p.pipeline_id = ? AND c.deleted_at IS NULL ORDER BY p.sort_card, p.id", column).map((r) => r.id);

/** Renames live product cards and puts them in the trash through the API, each on its own day. */
async function trashProductCards(named: string[]) {
  const ids = liveCards(productColumn("Backlog")).slice(0, named.length);
  for (const [i, id] of ids.entries()) {
    db().prepare("UPDATE cards SET title = ? WHERE id = ?").run(named[i], id);
    expect((await send("owner", "DELETE", `card/${id}`, undefined)).status).toBe(200);
    db().prepare("UPDATE cards SET deleted_at = ? WHERE id = ?").run(`2026-03-${String(10 + i).padStart(2, "0")} 12:00:00`, id);
  }
  return ids;
}

describe("the trash lists", () => {
  it("answer each kind's rows with the counts of all four and the total", async () => {
    const cards = await list("owner", "cards");
    expect(cards.status).toBe(200);
    expect(cards.body).toMatchObject({ current_page: 1, last_page: 1, per_page: 10, total: 3, counts: { cards: 3, pipelines: 1, environments: 1, notes: 1 } });
    const marketing = cards.body.data.find((r: { id: number }) => r.id === seeded.marketingCard());
    expect(marketing).toEqual({
      id: seeded.marketingCard(),
      uuid: expect.any(String),
      title: "Anúncio em revista impressa",
      deleted_at: expect.any(String),
      pipeline_id: expect.any(Number),
      card_pivots_filtered: [
        { pipeline_id: marketing.pipeline_id, environment: { name: "Marketing", uuid: DEMO.environments.marketing.uuid, photo: "📣", color: "#db2777" }, column: { name: "Publicado", photo: null, color: "#16a34a" } },
      ],
    });
    expect((await list("owner", "pipelines")).body.data).toEqual([
      { id: seeded.column(), name: "Sprint Q1", deleted_at: expect.any(String), environment: { name: "Produto", photo: "🚀", color: "#2563eb" }, cards_count: 0 },
    ]);
    expect((await list("owner", "environments")).body.data).toEqual([
      { id: seeded.environment(), name: "Eventos 2025", photo: "🎪", color: "#ea580c", visibility: "público", deleted_at: expect.any(String) },
    ]);
    expect((await list("owner", "notes")).body.data).toEqual([
      { id: seeded.ownerNote(), title: "Rascunho da apresentação", info: "", deleted_at: expect.any(String), card: { title: "Login com Google" } },
    ]);
  });

  it("pages with per_page up to 100, the total and counts in every page", async () => {
    await trashProductCards(["A", "B", "C", "D", "E"]);
    const seen: number[] = [];
    for (const page of [1, 2, 3, 4]) {
      const answer = await list("owner", "cards", { page, per_page: 2 });
      expect(answer.body).toMatchObject({ current_page: page, last_page: 4, total: 8, counts: { cards: 8 } });
      seen.push(...answer.body.data.map((r: { id: number }) => r.id));
    }
    expect(seen).toHaveLength(8);
    expect(new Set(seen).size).toBe(8);
    expect((await list("owner", "cards", { page: 9, per_page: 2 })).body.data).toEqual([]);
    expect((await list("owner", "cards", { per_page: 100 })).status).toBe(200);
    for (const bad of [{ per_page: 101 }, { per_page: 0 }, { page: 0 }, { page: "dois" }] as Query[]) expect((await list("owner", "cards", bad)).status).toBe(422);
  });

  it("searches every word of the query, each one literally", async () => {
    await trashProductCards(["Plano de ação", "Meta 100% batida", "Meta 1000 batida", "nome_do_arquivo", "nomeXdoXarquivo"]);
    expect(await titles("owner", { search: "plano férias" })).toEqual(["Rascunho do plano de férias"]);
    expect(await titles("owner", { search: "férias  plano" })).toEqual(["Rascunho do plano de férias"]);
    expect(await titles("owner", { search: "plano ação férias" })).toEqual([]);
    expect((await titles("owner", { search: "PLANO" })).sort()).toEqual(["Plano de ação", "Rascunho do plano de férias"]);
    expect(await titles("owner", { search: "100%" })).toEqual(["Meta 100% batida"]);
    expect(await titles("owner", { search: "_do_" })).toEqual(["nome_do_arquivo"]);
    expect(await titles("owner", { search: "%" })).toEqual(["Meta 100% batida"]);
    expect(await titles("owner", { search: "' OR 1=1 --" })).toEqual([]);
    expect((await list("owner", "notes", { search: "apresentação rascunho" })).body.data).toHaveLength(1);
    expect((await list("owner", "cards", { search: "x".repeat(201) })).status).toBe(422);
  });

  it("sorts only by the fields of its list, in either order", async () => {
    await trashProductCards(["b", "C", "a"]);
    const ownTitles = (query: Query) => titles("owner", { search: "", ...query }).then((all) => all.filter((x: string) => x.length === 1));
    expect(await ownTitles({ sortBy: "title", order: "asc" })).toEqual(["a", "b", "C"]);
    expect(await ownTitles({ sortBy: "title", order: "desc" })).toEqual(["C", "b", "a"]);
    // deleted on the 10th, 11th and 12th
    expect(await ownTitles({ sortBy: "deleted_at", order: "asc" })).toEqual(["b", "C", "a"]);
    expect(await ownTitles({})).toEqual(["a", "C", "b"]);
    for (const [type, query] of [
      ["cards", { sortBy: "uuid" }],
      ["cards", { sortBy: "deleted_at DESC; DROP TABLE cards" }],
      ["cards", { sortBy: "name" }],
      ["pipelines", { sortBy: "title" }],
      ["cards", { order: "up" }],
    ] as const) {
      expect((await list("owner", type, query)).status).toBe(422);
    }
    expect((await list("owner", "pipelines", { sortBy: "name", order: "asc" })).status).toBe(200);
  });

  it("bounds the deletion day strictly, and filters by a responsible of the company", async () => {
    const [first, second] = await trashProductCards(["dia 10", "dia 11"]);
    const ids = async (query: Query) => (await list("owner", "cards", { per_page: 100, ...query })).body.data.map((r: { id: number }) => r.id);
    expect(await ids({ from: "2026-03-11", to: "2026-03-11" })).toEqual([second]);
    expect(await ids({ from: "2026-03-01", to: "2026-03-10" })).toEqual([first]);
    expect(await ids({ from: "", to: "" })).toHaveLength(5);
    for (const bad of [{ from: "2026-02-30" }, { to: "11/03/2026" }, { from: "2026-3-1" }, { from: "2026-03-12", to: "2026-03-11" }] as Query[]) {
      expect((await list("owner", "cards", bad)).status).toBe(422);
    }
    const author = one<{ user_id: number }>("SELECT user_id FROM card_responsables WHERE card_id = ?", first).user_id;
    const everyone = await ids({});
    const theirs = everyone.filter((id: number) => one("SELECT 1 FROM card_responsables WHERE card_id = ? AND user_id = ?", id, author) !== undefined);
    expect(theirs).toContain(first);
    expect(theirs.length).toBeLessThan(everyone.length);
    expect(await ids({ responsible: author })).toEqual(theirs);
    expect(await ids({ responsible: "all" })).toHaveLength(5);
    expect((await list("owner", "cards", { responsible: "Olívia" })).status).toBe(422);
    const stranger = foreignBoard(t).ownerId;
    expect((await list("owner", "cards", { responsible: stranger })).status).toBe(404);
  });
});

describe("who manages the trash", () => {
  it("lists for owners and managers only, each seeing what they may bring back", async () => {
    for (const type of ["cards", "pipelines", "environments", "notes"]) expect((await list("member", type)).status).toBe(403);
    expect((await list("owner", "cards")).body.data.map((r: { id: number }) => r.id)).toContain(seeded.financeCard());
    const manager = await list("manager", "cards");
    // the finance board is the owner's: the manager is no member of it
    expect(manager.body.data.map((r: { id: number }) => r.id)).not.toContain(seeded.financeCard());
    expect(manager.body.counts).toEqual({ cards: 2, pipelines: 1, environments: 1, notes: 1 });
    expect(manager.body.total).toBe(2);
    expect((await list("manager", "notes")).body.data.map((r: { id: number }) => r.id)).toEqual([seeded.managerNote()]);
  });

  it.each([
    ["card", "the finance card", "manager", 404, seeded.financeCard],
    ["card", "the finance card", "member", 403, seeded.financeCard],
    ["card", "the finance card", "owner", 200, seeded.financeCard],
    ["pipeline", "a product column", "member", 200, seeded.column],
    ["environment", "an environment they do not own", "member", 403, seeded.environment],
    ["environment", "an environment they own", "manager", 200, seeded.environment],
    ["note", "someone else's note", "manager", 404, seeded.ownerNote],
    ["note", "their own note", "manager", 200, seeded.managerNote],
  ] as const)("restoring a %s, %s, as the %s answers %i", async (kind, _what, who, status, id) => {
    const restore = kind === "note" ? send(who, "POST", "trash/notes/restore", { items: [id()] }) : send(who, "POST", `trash/restore/${kind}`, { itens: [id()] });
    expect((await restore).status).toBe(status);
  });

  it.each([
    ["card", "manager", 404, seeded.financeCard],
    ["card", "member", 403, seeded.financeCard],
    ["pipeline", "member", 200, seeded.column],
    ["environment", "member", 403, seeded.environment],
    ["note", "manager", 404, seeded.ownerNote],
    ["note", "owner", 200, seeded.ownerNote],
  ] as const)("deleting a %s for good as the %s answers %i", async (kind, who, status, id) => {
    expect((await send(who, "DELETE", `trash/${kind}`, { itens: [id()] })).status).toBe(status);
  });

  it("answers 404 for ids of another company or unknown ones, touching nothing", async () => {
    const foreign = foreignBoard(t);
    db().prepare("UPDATE pipelines SET deleted_at = ? WHERE id = ?").run(foreign.stamp, foreign.column);
    db().prepare("UPDATE environments SET deleted_at = ? WHERE id = ?").run(foreign.stamp, foreign.env);
    for (const [kind, id] of [
      ["pipeline", foreign.column],
      ["environment", foreign.env],
      ["pipeline", 999_999],
      ["environment", 999_999],
      ["card", 999_999],
    ] as const) {
      expect((await send("owner", "POST", `trash/restore/${kind}`, { itens: [id] })).status).toBe(404);
      expect((await send("owner", "DELETE", `trash/${kind}`, { itens: [id] })).status).toBe(404);
    }
    expect((await send("owner", "POST", "trash/notes/restore", { items: [999_999] })).status).toBe(404);
    expect((await send("owner", "DELETE", "trash/note", { itens: [999_999] })).status).toBe(404);
    // one unknown id stops the whole request
    expect((await send("owner", "POST", "trash/restore/environment", { itens: [seeded.environment(), foreign.env] })).status).toBe(404);
    expect(one<{ deleted_at: string | null }>("SELECT deleted_at FROM environments WHERE id = ?", seeded.environment()).deleted_at).not.toBeNull();
    expect(one<{ deleted_at: string | null }>("SELECT deleted_at FROM pipelines WHERE id = ?", foreign.column).deleted_at).toBe(foreign.stamp);
    // the scope header names the company: another one is no company of the caller
    const elsewhere = await t.call("GET", "/api/trash/cards", { token: tokens.owner, headers: { "X-Enterprise-Id": one<{ uuid: string }>("SELECT uuid FROM enterprises WHERE id = ?", foreign.company).uuid } });
    expect(elsewhere.status).toBe(403);
  });

  it("takes the ids under `itens` (notes restore: `items`), one to a hundred", async () => {
    for (const body of [{ items: [seeded.column()] }, { itens: [] }, { itens: Array.from({ length: 101 }, (_, i) => i + 1) }, { itens: ["um"] }]) {
      const answer = await send("owner", "POST", "trash/restore/pipeline", body);
      expect(answer.status).toBe(422);
    }
    expect((await send("owner", "POST", "trash/restore/pipeline", { items: [seeded.column()] })).body.errors.itens).toBeDefined();
    expect((await send("owner", "POST", "trash/notes/restore", { itens: [seeded.ownerNote()] })).status).toBe(422);
  });
});

describe("restoring and deleting for good", () => {
  it("puts a card back in its column at its place", async () => {
    const backlog = productColumn("Backlog");
    const before = liveCards(backlog);
    const card = before[2]!;
    expect((await send("owner", "DELETE", `card/${card}`, undefined)).status).toBe(200);
    const board = async () =>
      (await t.call("GET", `/api/pipeline/cards/${backlog}?per_page=50&order=asc&sortBy=sort`, { token: tokens.member, headers: scope })).body.card_pivot.data.map((e: { card_id: number }) => e.card_id);
    expect(await board()).toEqual(before.filter((id) => id !== card));
    expect((await send("manager", "POST", "trash/restore/card", { itens: [card] })).status).toBe(200);
    expect(await board()).toEqual(before);
  });

  it("brings a column back at its place, and deletes one for good with the cards only on it", async () => {
    const review = productColumn("Revisão");
    const cards = liveCards(review);
    const columns = () => all<{ id: number }>("SELECT id FROM pipelines WHERE environment_id = ? AND deleted_at IS NULL ORDER BY sort, id", envId(DEMO.environments.product.uuid)).map((r) => r.id);
    const order = columns();
    expect((await send("owner", "DELETE", `pipeline/${review}`, undefined)).status).toBe(200);
    expect((await list("owner", "pipelines")).body.data.find((r: { id: number }) => r.id === review)).toMatchObject({ name: "Revisão", cards_count: cards.length });
    expect((await send("owner", "POST", "trash/restore/pipeline", { itens: [review] })).body.message).toBe("Coluna restaurada.");
    expect(columns()).toEqual(order);
    expect(liveCards(review)).toEqual(cards);
    await send("owner", "DELETE", `pipeline/${review}`, undefined);
    expect((await send("owner", "DELETE", "trash/pipeline", { itens: [review] })).status).toBe(200);
    expect(one("SELECT id FROM pipelines WHERE id = ?", review)).toBeUndefined();
    expect(all(`SELECT id FROM cards WHERE id IN (${cards.join(",")})`)).toEqual([]);
  });

  it("brings an environment back with the cards that went with it, and logs them for the sync", async () => {
    const env = seeded.environment();
    const cards = all<{ id: number }>("SELECT DISTINCT card_id AS id FROM card_pivots WHERE environment_id = ?", env).map((r) => r.id);
    const { seq } = (await t.call("GET", "/api/sync?seq=1", { token: tokens.manager, headers: scope })).body.data;
    const answer = await send("manager", "POST", "trash/restore/environment", { itens: [env] });
    expect(answer.body).toMatchObject({ message: "Ambiente restaurado.", seq: expect.any(Number) });
    expect(all(`SELECT id FROM cards WHERE id IN (${cards.join(",")}) AND deleted_at IS NULL`)).toHaveLength(cards.length);
    const company = one<{ id: number }>("SELECT id FROM enterprises WHERE uuid = ?", DEMO.enterprise.uuid).id;
    const mine = (await t.call("GET", `/api/environment/user?enterprise_id=${company}`, { token: tokens.manager, headers: scope })).body.environments;
    expect(mine.map((e: { id: number }) => e.id)).toContain(env);
    const sync = (await t.call("GET", `/api/sync?seq=${seq}`, { token: tokens.manager, headers: scope })).body.data;
    expect(sync.resources.cards.upserted.map((c: { id: number }) => c.id).sort()).toEqual([...cards].sort());
    expect(sync.resources.pipelines.upserted).toHaveLength(2);
    expect((await list("manager", "environments")).body.data).toEqual([]);
  });

  it("deletes an environment for good with its board and cards", async () => {
    const env = seeded.environment();
    expect((await send("owner", "DELETE", "trash/environment", { itens: [env] })).body.message).toBe("Ambiente excluído.");
    expect(one("SELECT id FROM environments WHERE id = ?", env)).toBeUndefined();
    expect(one<{ n: number }>("SELECT COUNT(*) AS n FROM cards WHERE title IN ('Stand na feira de varejo', 'Encontro de clientes em São Paulo')").n).toBe(0);
  });

  it("deletes notes for good and leaves notes outside the trash alone", async () => {
    const note = seeded.managerNote();
    expect((await send("manager", "DELETE", "trash/note", { itens: [note] })).status).toBe(200);
    expect(one("SELECT id FROM notes WHERE id = ?", note)).toBeUndefined();
    const archived = one<{ id: number }>("SELECT id FROM notes WHERE status = 'Arquivada'").id;
    expect((await send("owner", "DELETE", "trash/note", { itens: [archived] })).status).toBe(404);
    expect((await send("owner", "POST", "trash/notes/restore", { items: [archived] })).status).toBe(404);
    expect(one<{ status: string }>("SELECT status FROM notes WHERE id = ?", archived).status).toBe("Arquivada");
  });
});

describe("the company channel", () => {
  const companyChannel = () => t.server.services.channels.enterprise(one<{ id: number }>("SELECT id FROM enterprises WHERE uuid = ?", DEMO.enterprise.uuid).id);

  it("tells the other sockets of each restore and deletion for good, never the sender", async () => {
    const sender = await socketOn(tokens.owner, companyChannel());
    const other = await socketOn(tokens.member, companyChannel());
    const as = { "X-Socket-ID": sender.socketId };
    await send("owner", "POST", "trash/restore/card", { itens: [seeded.marketingCard()] }, as);
    await send("owner", "POST", "trash/restore/pipeline", { itens: [seeded.column()] }, as);
    await send("owner", "POST", "trash/restore/environment", { itens: [seeded.environment()] }, as);
    await send("owner", "DELETE", "trash/note", { itens: [seeded.ownerNote()] }, as);
    await send("owner", "DELETE", "trash/card", { itens: [seeded.financeCard()] }, as);
    expect((await other.next((m) => m.event === "card.restored")).data).toMatchObject({ card_id: seeded.marketingCard(), card: { id: seeded.marketingCard(), title: "Anúncio em revista impressa" } });
    expect((await other.next((m) => m.event === "pipeline.restored")).data).toMatchObject({ pipeline: { id: seeded.column(), name: "Sprint Q1" } });
    expect((await other.next((m) => m.event === "environment.restored")).data).toMatchObject({ environment: { id: seeded.environment(), name: "Eventos 2025" } });
    expect((await other.next((m) => m.event === "note.deleted")).data).toMatchObject({ note_id: expect.any(Number) });
    expect((await other.next((m) => m.event === "card.deleted")).data).toEqual({ card_id: expect.any(Number) });
    await sender.barrier();
    expect(sender.messages.filter((m) => m.channel === companyChannel() && !m.event.startsWith("pusher"))).toEqual([]);
  });

  it("carries a restored card's record only when every member may read it", async () => {
    const other = await socketOn(tokens.manager, companyChannel());
    await send("owner", "POST", "trash/restore/card", { itens: [seeded.financeCard()] });
    expect((await other.next((m) => m.event === "card.restored")).data).toEqual({ card_id: seeded.financeCard() });
  });
});

describe("the whole trash's placements", () => {
  it("are, for every entry, the environments the one-card rule finds", () => {
    const company = one<{ id: number }>("SELECT enterprise_id AS id FROM environments WHERE uuid = ?", DEMO.environments.product.uuid).id;
    // subtasks in the trash while their tasks stay, one of them two levels down, and a task on a second board
    const subtasks = all<{ id: number }>(
      `SELECT DISTINCT c.id FROM cards c JOIN card_pivots cp ON cp.card_id = c.parent_card_id JOIN environments e ON e.id = cp.environment_id
        WHERE e.uuid = ? AND c.deleted_at IS NULL AND c.parent_card_id NOT IN (SELECT card_id FROM card_models) LIMIT 3`,
      DEMO.environments.product.uuid,
    );
    expect(subtasks.length).toBe(3);
    const [child, grandchild] = [subtasks[1]!.id, subtasks[2]!.id];
    db().prepare("UPDATE cards SET parent_card_id = ? WHERE id = ?").run(subtasks[0]!.id, grandchild);
    for (const id of [child, grandchild]) db().prepare("UPDATE cards SET deleted_at = '2026-03-01 12:00:00' WHERE id = ?").run(id);
    const parents = all<{ id: number }>("SELECT parent_card_id AS id FROM cards WHERE id IN (?, ?, ?)", ...subtasks.map((s) => s.id)).map((r) => r.id);
    const shared = liveCards(productColumn("Backlog")).find((id) => !parents.includes(id))!;
    db().prepare("UPDATE cards SET deleted_at = '2026-03-02 12:00:00' WHERE id = ?").run(shared);
    const other = one<{ id: number; environment_id: number }>("SELECT p.id, p.environment_id FROM pipelines p JOIN environments e ON e.id = p.environment_id WHERE e.uuid <> ? AND e.enterprise_id = ? LIMIT 1", DEMO.environments.product.uuid, company);
    db().prepare("INSERT INTO card_pivots (card_id, pipeline_id, environment_id, sort_card) VALUES (?, ?, ?, 0)").run(shared, other.id, other.environment_id);

    const places = trashedCardEnvironments(db(), company);
    const entries = trashedCardIdsOf(db(), company);
    expect(entries).toEqual(expect.arrayContaining([child, grandchild, shared]));
    for (const id of entries) expect([id, [...(places.get(id) ?? [])].sort()]).toEqual([id, environmentsOfCardTree(db(), id).sort()]);
    expect([...places.keys()].every((id) => entries.includes(id))).toBe(true);
    expect(places.get(shared)?.length).toBe(2);
  });
});

