import { randomUUID } from "node:crypto";
import { describe, expect, it } from "vitest";
import { DEMO, useTestServer, signInEachTest, companyHeaders as scope, sqlOf } from "./support.js";

// Writes that reach a card by another way than its own edit route: sharing it
// onto a board, handing its people over, making a card under it. None may give
// the caller more than editing the card itself would.

const t = useTestServer();
const { tokens, ids } = signInEachTest(t, ["owner", "manager", "member"]);
const { db, one, all } = sqlOf(t);

type Who = keyof typeof tokens;
const call = (who: Who, method: string, path: string, body?: unknown) => t.call(method, `/api${path}`, { token: tokens[who], headers: scope, body });
const envId = (uuid: string) => one<{ id: number }>("SELECT id FROM environments WHERE uuid = ?", uuid).id;
const firstColumn = (uuid: string) => one<{ id: number }>("SELECT id FROM pipelines WHERE environment_id = ? ORDER BY sort LIMIT 1", envId(uuid)).id;
const firstTask = (uuid: string) =>
  one<{ id: number }>(
    "SELECT c.id FROM cards c JOIN card_pivots p ON p.card_id = c.id WHERE p.environment_id = ? AND c.parent_card_id IS NULL ORDER BY c.id LIMIT 1",
    envId(uuid),
  ).id;
const privateTask = () => one<{ id: number }>("SELECT id FROM cards WHERE uuid = ?", DEMO.privateTask.uuid).id;
const setMemberRole = (envUuid: string, role: string) =>
  db().prepare("UPDATE environment_members SET role_environment = ? WHERE environment_id = ? AND user_id = ?").run(role, envId(envUuid), ids.member);
const entriesOf = (userId: number) => all<{ card_id: number }>("SELECT card_id FROM card_responsables WHERE user_id = ? ORDER BY card_id", userId).map((r) => r.card_id);

describe("sharing a card onto another board", () => {
  const share = (who: Who, card: number, column: number, environment = one<{ environment_id: number }>("SELECT environment_id FROM pipelines WHERE id = ?", column).environment_id) =>
    call(who, "POST", "/card/addcardpivot", { card_id: card, pipeline_id: column, environment_id: environment });

  it.each(["view", "comment"])("is refused to whoever only has %s on the card, who still cannot edit it", async (role) => {
    setMemberRole(DEMO.environments.finance.uuid, role);
    const card = firstTask(DEMO.environments.finance.uuid);
    const product = firstColumn(DEMO.environments.product.uuid);
    expect((await call("member", "PUT", `/card/${card}`, { title: "Meu" })).status).toBe(403);
    expect((await share("member", card, product)).status).toBe(403);
    expect((await call("member", "PUT", `/card/${card}`, { title: "Meu" })).status).toBe(403);
    expect(all("SELECT id FROM card_pivots WHERE card_id = ? AND pipeline_id = ?", card, product)).toHaveLength(0);
  });

  it("needs a column of the environment named with it, and is open to who edits the card and the board", async () => {
    const card = firstTask(DEMO.environments.product.uuid);
    const marketing = firstColumn(DEMO.environments.marketing.uuid);
    expect((await share("member", card, marketing, envId(DEMO.environments.product.uuid))).status).toBe(404);
    const shared = await share("member", card, marketing);
    expect(shared.status).toBe(200);
    expect(shared.body.card.card_pivots.map((p: { pipeline_id: number }) => p.pipeline_id)).toContain(marketing);
  });
});

describe("handing responsibilities over", () => {
  const handOver = (who: Who, from: number, to: number[]) => call(who, "POST", `/responsablecard/moveResponsability/${from}`, { to_users: to });

  it("never takes the work of someone ranked above the caller", async () => {
    const before = entriesOf(ids.owner);
    const answer = await handOver("manager", ids.owner, [ids.manager]);
    expect(answer.status).toBe(403);
    expect(entriesOf(ids.owner)).toEqual(before);
    expect((await call("manager", "GET", `/card/get-with-relatition/${privateTask()}`)).status).toBe(404);
    expect((await call("manager", "PUT", `/card/${privateTask()}`, { title: "Meu" })).status).toBe(404);
  });

  it("moves only cards whose people the caller may change, and a private task's entry only when its creator hands it", async () => {
    const finance = firstTask(DEMO.environments.finance.uuid);
    db().prepare("INSERT OR IGNORE INTO card_responsables (card_id, user_id) VALUES (?, ?)").run(finance, ids.member);
    const answer = await handOver("member", ids.member, [ids.manager]);
    expect(answer.status).toBe(200);
    // her role on the owner's private task and her card on a board she only views stay hers
    expect(entriesOf(ids.member)).toEqual(expect.arrayContaining([privateTask(), finance]));
    expect((await call("manager", "GET", `/card/get-with-relatition/${privateTask()}`)).status).toBe(404);
    expect(answer.body.moved).toBeGreaterThan(0);

    // the creator gives her own private task away
    const own = await handOver("owner", ids.owner, [ids.manager]);
    expect(own.body.success).toBe(true);
    expect((await call("manager", "GET", `/card/get-with-relatition/${privateTask()}`)).status).toBe(200);
  });

  it("gives each card only to those who may see it, and answers success false when nothing could move", async () => {
    const finance = firstTask(DEMO.environments.finance.uuid);
    db().prepare("DELETE FROM card_responsables WHERE user_id = ?").run(ids.member);
    db().prepare("DELETE FROM leads WHERE responsible_user_id = ?").run(ids.member);
    db().prepare("INSERT INTO card_responsables (card_id, user_id) VALUES (?, ?)").run(finance, ids.member);
    expect((await handOver("owner", ids.member, [ids.manager])).body).toEqual({ success: false, moved: 0 });
    expect(entriesOf(ids.manager)).not.toContain(finance);
    expect(entriesOf(ids.member)).toEqual([finance]);
  });
});

describe("creating a card under another", () => {
  const create = (who: Who, body: Record<string, unknown>) => call(who, "POST", "/card", { uuid: randomUUID(), title: "filho intruso", ...body });

  it("checks the parent as editing it would, whatever column the body also names", async () => {
    const secret = await create("owner", { title: "Plano da diretoria", pipeline_id: firstColumn(DEMO.board.uuid) });
    expect(secret.status).toBe(201);
    const product = firstColumn(DEMO.environments.product.uuid);
    const cases: [parent: number, status: number][] = [
      [secret.body.card_id, 404],
      [firstTask(DEMO.environments.finance.uuid), 403],
      [firstTask(DEMO.environments.product.uuid), 201],
    ];
    for (const [parent, status] of cases) expect((await create("member", { pipeline_id: product, parent_card_id: parent })).status).toBe(status);
    expect(all("SELECT id FROM cards WHERE parent_card_id = ?", secret.body.card_id)).toHaveLength(0);
  });
});
