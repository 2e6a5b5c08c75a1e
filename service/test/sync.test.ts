import { beforeAll, describe, expect, it, vi } from "vitest";
import { DEMO, useTestServer, companyHeaders as scope, sqlOf } from "./support.js";

const t = useTestServer({ reset: false });
let [owner, member] = ["", ""];

beforeAll(async () => {
  [owner, member] = await t.tokensOf("owner", "member");
});

const { db } = sqlOf(t);

/** A card of the product board with its link and another column of the same board. */
function boardFixture() {
  const env = db().prepare("SELECT id FROM environments WHERE uuid = ?").get(DEMO.environments.product.uuid) as { id: number };
  const pivot = db().prepare("SELECT * FROM card_pivots WHERE environment_id = ? ORDER BY id LIMIT 1").get(env.id) as {
    id: number;
    card_id: number;
    pipeline_id: number;
  };
  const other = db()
    .prepare("SELECT id FROM pipelines WHERE environment_id = ? AND id != ? ORDER BY sort LIMIT 1")
    .get(env.id, pivot.pipeline_id) as { id: number };
  return { env, pivot, otherColumn: other.id };
}

describe("GET /sync", () => {
  it("asks a new device, or a cursor the log never gave out, for a full reload", async () => {
    const first = await t.call("GET", "/api/sync?seq=0", { token: owner, headers: scope });
    expect(first.status).toBe(200);
    expect(first.body.data.full_refetch_required).toBe(true);
    const ahead = await t.call("GET", `/api/sync?seq=${first.body.data.seq + 1000}`, { token: owner, headers: scope });
    expect(ahead.body.data.full_refetch_required).toBe(true);
  });

  it("answers the card, column and link changes after the cursor with the seq of the writes", async () => {
    const { pivot, otherColumn } = boardFixture();
    const warmUp = await t.call("PUT", `/api/card/${pivot.card_id}`, { token: owner, headers: scope, body: { title: "Antes" } });
    const start = warmUp.body.seq as number;

    const edit = await t.call("PUT", `/api/card/${pivot.card_id}`, { token: owner, headers: scope, body: { title: "Renomeado" } });
    expect(edit.status).toBe(200);
    expect(edit.body.card.title).toBe("Renomeado");
    const move = await t.call("PUT", "/api/card/order", {
      token: owner,
      headers: scope,
      body: { card_pivots_id: pivot.id, pipeline_id: otherColumn, to_position: 0 },
    });
    expect(move.status).toBe(200);
    expect(move.body.seq).toBeGreaterThan(edit.body.seq);
    const column = await t.call("PUT", `/api/pipeline/${otherColumn}`, { token: owner, headers: scope, body: { name: "Fila" } });
    expect(column.status).toBe(200);

    const sync = await t.call("GET", `/api/sync?seq=${start}`, { token: owner, headers: scope });
    expect(sync.status).toBe(200);
    const data = sync.body.data;
    expect(data.seq).toBe(column.body.seq);
    expect(data.full_refetch_required).toBe(false);
    expect(data.resources.cards.upserted).toEqual([expect.objectContaining({ id: pivot.card_id, title: "Renomeado" })]);
    expect(data.resources.card_pivots.upserted).toContainEqual(
      expect.objectContaining({ id: pivot.id, pipeline_id: otherColumn, sort_card: 0 }),
    );
    expect(data.resources.pipelines.upserted).toEqual([expect.objectContaining({ id: otherColumn, name: "Fila" })]);

    const after = await t.call("GET", `/api/sync?seq=${data.seq}`, { token: owner, headers: scope });
    expect(after.body.data.resources).toEqual({
      cards: { upserted: [], deleted: [] },
      pipelines: { upserted: [], deleted: [] },
      card_pivots: { upserted: [], deleted: [] },
    });
  });

  it("lists a removed object as deleted and keeps private boards from those outside them", async () => {
    const { env, pivot } = boardFixture();
    const start = (await t.call("PUT", `/api/card/${pivot.card_id}`, { token: owner, headers: scope, body: { title: "Antes" } }))
      .body.seq as number;
    await t.call("PUT", `/api/card/${pivot.card_id}`, { token: owner, headers: scope, body: { title: "Secreto" } });
    db().prepare("UPDATE environments SET permission = 'private' WHERE id = ?").run(env.id);
    const memberId = (db().prepare("SELECT id FROM users WHERE email = ?").get(DEMO.users.member.email) as { id: number }).id;
    db().prepare("DELETE FROM environment_members WHERE environment_id = ? AND user_id = ?").run(env.id, memberId);
    const hidden = await t.call("GET", `/api/sync?seq=${start}`, { token: member, headers: scope });
    expect(hidden.body.data.resources.cards).toEqual({ upserted: [], deleted: [] });
    const refused = await t.call("PUT", `/api/card/${pivot.card_id}`, { token: member, headers: scope, body: { title: "x" } });
    expect(refused.status).toBe(404);
    db().prepare("UPDATE environments SET permission = 'public' WHERE id = ?").run(env.id);

    db().prepare("UPDATE cards SET deleted_at = '2026-01-01 00:00:00' WHERE id = ?").run(pivot.card_id);
    const gone = await t.call("GET", `/api/sync?seq=${start}`, { token: owner, headers: scope });
    expect(gone.body.data.resources.cards).toEqual({ upserted: [], deleted: [pivot.card_id] });
  });

  it.each([
    ["no token", {}, undefined, 401],
    ["no company scope", {}, "owner", 400],
    ["a company the user is not in", { "X-Enterprise-Id": "00000000-0000-4000-8000-000000000000" }, "owner", 404],
  ])("refuses %s", async (_label, headers, who, status) => {
    const answer = await t.call("GET", "/api/sync?seq=1", { headers, ...(who ? { token: owner } : {}) });
    expect(answer.status).toBe(status);
  });

  it("refuses, under another company of the caller, the ids of this company's board", async () => {
    const { pivot, otherColumn } = boardFixture();
    const ownerId = (db().prepare("SELECT id FROM users WHERE email = ?").get(DEMO.users.owner.email) as { id: number }).id;
    const other = "99999999-0000-4000-8000-000000000009";
    const id = db()
      .prepare("INSERT INTO enterprises (uuid, name, owner_id, created_at, updated_at) VALUES (?, 'Outra', ?, '2026-01-01', '2026-01-01')")
      .run(other, ownerId).lastInsertRowid;
    db().prepare("INSERT INTO enterprise_members (enterprise_id, user_id, role, created_at) VALUES (?, ?, 'owner', '2026-01-01')").run(id, ownerId);
    const headers = { "X-Enterprise-Id": other };
    const calls = [
      t.call("PUT", "/api/card/order", { token: owner, headers, body: { card_pivots_id: pivot.id, pipeline_id: otherColumn, to_position: 0 } }),
      t.call("PUT", `/api/card/${pivot.card_id}`, { token: owner, headers, body: { title: "x" } }),
      t.call("PUT", `/api/pipeline/${otherColumn}`, { token: owner, headers, body: { name: "x" } }),
    ];
    expect((await Promise.all(calls)).map((a) => a.status)).toEqual([404, 404, 404]);
  });
});

describe("outbox test store (test mode)", () => {
  it("applies an idempotency key once, refuses a marked object and holds requests until released", async () => {
    const put = (key: string, n: number, id: string) =>
      t.call("PUT", `/api/__test/outbox/objects/${key}`, { body: { n }, headers: { "Idempotency-Key": id } });
    expect((await put("a", 1, "k1")).status).toBe(200);
    expect((await put("a", 1, "k1")).body.object).toEqual({ key: "a", n: 1 });
    await t.call("POST", "/api/__test/outbox/refuse", { body: { key: "b" } });
    expect((await put("b", 1, "k2")).status).toBe(422);
    await t.call("POST", "/api/__test/outbox/hold", { body: { on: true } });
    let answered = false;
    const held = put("c", 1, "k3").then((a) => ((answered = true), a));
    // the store has taken the request in (its receipt is logged) and holds it
    await vi.waitFor(async () => expect((await t.call("GET", "/api/__test/outbox/log")).body.receipts.map((r: any) => r.key)).toContain("c"));
    expect(answered).toBe(false);
    await t.call("POST", "/api/__test/outbox/hold", { body: { on: false } });
    expect((await held).status).toBe(200);
    const log = (await t.call("GET", "/api/__test/outbox/log")).body;
    expect(log.receipts.map((r: any) => [r.key, r.replayed])).toEqual([["a", false], ["a", true], ["b", false], ["c", false]]);
    expect(log.applied.map((a: any) => a.action_id)).toEqual(["k1", "k3"]);
    expect((await t.call("DELETE", "/api/__test/outbox")).status).toBe(200);
  });
});
