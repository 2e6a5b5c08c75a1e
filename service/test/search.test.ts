import { beforeEach, describe, expect, it } from "vitest";
import { DEMO, useTestServer, companyHeaders as scope, sqlOf } from "./support.js";

const t = useTestServer();
let [owner, manager, member] = ["", "", ""];

beforeEach(async () => {
  [owner, manager, member] = await t.tokensOf("owner", "manager", "member");
});

const { db } = sqlOf(t);
const search = (token: string, query: string) => t.call("GET", `/api/card/global-search?${query}`, { token, headers: scope });
const titles = (answer: { body: { data: { cards: { title: string }[] } } }) => answer.body.data.cards.map((c) => c.title);

/** A task on the first column of a seeded board, with the given title. */
function cardOn(environmentUuid: string, title: string): number {
  const env = db().prepare("SELECT id, enterprise_id, user_id FROM environments WHERE uuid = ?").get(environmentUuid) as { id: number; enterprise_id: number; user_id: number };
  const column = db().prepare("SELECT id FROM pipelines WHERE environment_id = ? ORDER BY sort LIMIT 1").pluck().get(env.id) as number;
  const stamp = "2026-12-17 10:00:00";
  const id = Number(
    db()
      .prepare(
        `INSERT INTO cards (uuid, enterprise_id, user_id, title, status_changed_at, created_at, updated_at)
         VALUES (lower(hex(randomblob(16))), ?, ?, ?, ?, ?, ?)`,
      )
      .run(env.enterprise_id, env.user_id, title, stamp, stamp, stamp).lastInsertRowid,
  );
  db().prepare("INSERT INTO card_pivots (card_id, pipeline_id, environment_id, sort_card) VALUES (?, ?, ?, 0)").run(id, column, env.id);
  return id;
}

describe("global search", () => {
  it("finds cards on boards the person may open, with their board and column, and nothing on a private board of others", async () => {
    cardOn(DEMO.environments.product.uuid, "Zebra pública");
    cardOn(DEMO.environments.finance.uuid, "Zebra do financeiro");
    const asManager = await search(manager, "q=zebra");
    expect(asManager.status).toBe(200);
    // The manager is not on the private finance board.
    expect(titles(asManager)).toEqual(["Zebra pública"]);
    expect(asManager.body.data.cards[0]).toMatchObject({
      environment: { uuid: DEMO.environments.product.uuid, name: DEMO.environments.product.name },
      pipeline: { name: expect.any(String) },
    });
    // The member may look at the finance board, so they find both.
    expect(titles(await search(member, "q=zebra")).sort()).toEqual(["Zebra do financeiro", "Zebra pública"]);
  });

  it.each([
    ["%", "100% pronto"],
    ["_", "campo_extra"],
    ["\\", "pasta\\arquivo"],
  ])("takes %s literally instead of as a wildcard", async (needle, title) => {
    cardOn(DEMO.environments.product.uuid, title);
    cardOn(DEMO.environments.product.uuid, "sem nada especial");
    const answer = await search(owner, `q=${encodeURIComponent(needle)}&type=cards`);
    expect(titles(answer)).toEqual([title]);
  });

  it("treats quotes and SQL in the text as plain text", async () => {
    cardOn(DEMO.environments.product.uuid, "it's done");
    const answer = await search(owner, `q=${encodeURIComponent("' OR 1=1 --")}`);
    expect(answer.status).toBe(200);
    expect(answer.body.data.cards).toEqual([]);
    expect(titles(await search(owner, `q=${encodeURIComponent("it's")}`))).toEqual(["it's done"]);
  });

  it("narrows cards to those assigned to or created by the caller", async () => {
    const mine = cardOn(DEMO.environments.product.uuid, "Kiwi atribuído");
    cardOn(DEMO.environments.product.uuid, "Kiwi de outra pessoa");
    const memberId = db().prepare("SELECT id FROM users WHERE email = ?").pluck().get(DEMO.users.member.email) as number;
    db().prepare("INSERT INTO card_responsables (card_id, user_id) VALUES (?, ?)").run(mine, memberId);
    expect(titles(await search(member, "q=kiwi&type=cards&assigned_to_me=true"))).toEqual(["Kiwi atribuído"]);
    expect(titles(await search(member, "q=kiwi&type=cards&created_by_me=true"))).toEqual([]);
  });

  it("finds the person's chats and messages only, and the kind asked for only", async () => {
    const chats = await search(manager, "type=chats");
    expect(chats.body.data.chats.length).toBeGreaterThan(0);
    expect(chats.body.data.cards).toEqual([]);
    const seen = chats.body.data.chats.map((c: { id: number }) => c.id) as number[];
    const mine = db().prepare("SELECT c.id FROM chats c JOIN chat_members m ON m.chat_id = c.id JOIN users u ON u.id = m.user_id WHERE u.email = ? AND c.enterprise_id = (SELECT id FROM enterprises WHERE uuid = ?)").pluck().all(DEMO.users.manager.email, DEMO.enterprise.uuid) as number[];
    expect(seen.every((id) => mine.includes(id))).toBe(true);
    const messages = await search(manager, "type=conversas");
    for (const m of messages.body.data.conversas as { chat: { id: number } }[]) expect(mine).toContain(m.chat.id);
  });

  it("names a message's direct chat after the other person", async () => {
    const answer = await search(manager, "q=relatório até amanhã&type=conversas");
    const names = (answer.body.data.conversas as { chat: { name: string } }[]).map((m) => m.chat.name);
    const owner = db().prepare("SELECT name FROM users WHERE email = ?").pluck().get(DEMO.users.owner.email);
    expect(names).toEqual([owner]);
  });

  it("finds files on cards the person may open only", async () => {
    const annex = (cardId: number, name: string) =>
      db()
        .prepare("INSERT INTO annexes (uuid, card_id, name, extension, mime, size_bytes, path, created_at) VALUES (lower(hex(randomblob(16))), ?, ?, 'pdf', 'application/pdf', 10, ?, '2026-12-17 10:00:00')")
        .run(cardId, name, `x/${name}`);
    annex(cardOn(DEMO.environments.product.uuid, "Com anexo"), "contrato_produto.pdf");
    annex(cardOn(DEMO.environments.finance.uuid, "Com anexo secreto"), "contrato_financeiro.pdf");
    const files = (token: string) => search(token, "q=contrato_&type=documentos").then((a) => a.body.data.documentos.anexos.map((f: { name: string }) => f.name).sort());
    expect(await files(manager)).toEqual(["contrato_produto.pdf"]);
    expect(await files(member)).toEqual(["contrato_financeiro.pdf", "contrato_produto.pdf"]);
  });

  it("finds the notes a person owns or shares, by title only, and none of others'", async () => {
    const notes = (token: string, q: string) => search(token, `q=${encodeURIComponent(q)}&type=notas`).then((a) => a.body.data.notas.map((n: { title: string }) => n.title));
    expect(await notes(owner, "Plano de ação")).toEqual(["Plano de ação da equipe"]);
    expect(await notes(member, "Plano de ação")).toEqual(["Plano de ação da equipe"]);
    expect(await notes(manager, "Plano de ação")).toEqual([]);
    // the body is a document whose markup must not match
    expect(await notes(owner, "children")).toEqual([]);
  });

  it("refuses a company the caller is not in", async () => {
    const answer = await t.call("GET", "/api/card/global-search?q=a", { token: member, headers: { "X-Enterprise-Id": DEMO.branch.uuid } });
    expect(answer.status).toBe(403);
  });
});

describe("switching company", () => {
  it("switches only into a company the caller belongs to", async () => {
    const branchId = db().prepare("SELECT id FROM enterprises WHERE uuid = ?").pluck().get(DEMO.branch.uuid) as number;
    const refused = await t.call("POST", "/api/users/switch-enterprise", { token: member, body: { enterprise_id: branchId } });
    expect(refused.status).toBe(403);
    const done = await t.call("POST", "/api/users/switch-enterprise", { token: manager, body: { enterprise_id: branchId } });
    expect(done.status).toBe(200);
    expect(done.body.enterprise).toMatchObject({ uuid: DEMO.branch.uuid });
    const current = db().prepare("SELECT current_enterprise_id FROM users WHERE email = ?").pluck().get(DEMO.users.manager.email);
    expect(current).toBe(branchId);
  });
});
