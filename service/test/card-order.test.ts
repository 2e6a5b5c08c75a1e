import { beforeEach, describe, expect, it, vi } from "vitest";
import { DEMO, useTestServer, companyHeaders as scope, pushSocketsEachTest, sqlOf } from "./support.js";

const t = useTestServer();
let owner: string;

beforeEach(async () => {
  await t.call("DELETE", "/api/__test/route-delays");
  owner = (await t.signIn(DEMO.users.owner.email)).token;
});
const { socketOn } = pushSocketsEachTest(t);

const { db, one, all } = sqlOf(t);

/** The product board's fullest column and another column of it. */
function columns() {
  const env = one<{ id: number }>("SELECT id FROM environments WHERE uuid = ?", DEMO.environments.product.uuid).id;
  const full = one<{ pipeline_id: number }>(
    "SELECT pipeline_id FROM card_pivots WHERE environment_id = ? GROUP BY pipeline_id ORDER BY COUNT(*) DESC LIMIT 1",
    env,
  ).pipeline_id;
  const other = one<{ id: number }>("SELECT id FROM pipelines WHERE environment_id = ? AND id != ? AND deleted_at IS NULL ORDER BY sort LIMIT 1", env, full).id;
  return { env, full, other };
}
const order = (pipelineId: number) => all<{ id: number }>("SELECT id FROM card_pivots WHERE pipeline_id = ? ORDER BY sort_card, id", pipelineId).map((r) => r.id);

const move = (body: Record<string, unknown>) => t.call("PUT", "/api/card/order", { token: owner, headers: scope, body });

describe("PUT /card/order", () => {
  it("moves a link inside its column: from index 1 to before index 3 lands at index 2", async () => {
    const { full } = columns();
    const before = order(full);
    expect(before.length).toBeGreaterThanOrEqual(4);
    const answer = await move({ card_pivots_id: before[1], pipeline_id: full, to_position: 2 });
    expect(answer.status).toBe(200);
    expect(order(full)).toEqual([before[0], before[2], before[1], ...before.slice(3)]);
    expect(answer.body.to).toEqual({ view_position: 2, view_total: before.length });
  });

  it("moves only the dragged link of a card that stands in two columns", async () => {
    const { env, full, other } = columns();
    const [first] = order(full);
    const card = one<{ card_id: number }>("SELECT card_id FROM card_pivots WHERE id = ?", first).card_id;
    const second = Number(
      db().prepare("INSERT INTO card_pivots (card_id, pipeline_id, environment_id, sort_card) VALUES (?, ?, ?, 99)").run(card, other, env).lastInsertRowid,
    );
    const fullBefore = order(full);
    const enterprise = one<{ enterprise_id: number }>("SELECT enterprise_id FROM environments WHERE id = ?", env).enterprise_id;
    const listener = await socketOn(owner, `private-dev.enterprise.${enterprise}.environment.${env}`);
    const answer = await move({ card_pivots_id: second, pipeline_id: other, to_position: 0 });
    expect(answer.status).toBe(200);
    expect(order(other)[0]).toBe(second);
    expect(order(full)).toEqual(fullBefore);
    // the board's other tabs hear of this link, not the card's first one
    expect((await listener.next((m) => m.event === "card.moved")).data).toMatchObject({ card: { card_pivot_id: second }, pipeline_id: other });
    // the other link already stands in that column: refused, nothing changed
    const clash = await move({ card_pivots_id: second, pipeline_id: full, to_position: 0 });
    expect(clash.status).toBe(422);
    expect(clash.body.errors.pipeline_id).toEqual(["O card já está nessa coluna."]);
    expect(order(full)).toEqual(fullBefore);
  });

  it("answers where a board sorted by creation shows the card", async () => {
    const { full, other } = columns();
    const [pivot] = order(other);
    const answer = await move({ card_pivots_id: pivot, pipeline_id: full, to_position: 0, sort_by: "created_at", order: "desc", search: "", filters: { tags: [] } });
    expect(answer.status).toBe(200);
    const byCreation = all<{ id: number }>(
      "SELECT p.id FROM card_pivots p JOIN cards c ON c.id = p.card_id WHERE p.pipeline_id = ? ORDER BY c.created_at DESC, p.id DESC",
      full,
    ).map((r) => r.id);
    expect(answer.body.to.view_position).toBe(byCreation.indexOf(pivot!));
  });

  it("refuses a column of another board and a card in the trash", async () => {
    const { full } = columns();
    const finance = one<{ id: number }>(
      "SELECT p.id FROM pipelines p JOIN environments e ON e.id = p.environment_id WHERE e.uuid = ? LIMIT 1",
      DEMO.environments.finance.uuid,
    ).id;
    const [pivot] = order(full);
    expect((await move({ card_pivots_id: pivot, pipeline_id: finance, to_position: 0 })).status).toBe(404);
    db().prepare("UPDATE cards SET deleted_at = '2026-01-01 00:00:00' WHERE id = (SELECT card_id FROM card_pivots WHERE id = ?)").run(pivot);
    expect((await move({ card_pivots_id: pivot, pipeline_id: full, to_position: 1 })).status).toBe(404);
  });

  it("a member who may only view the board is refused", async () => {
    const { full } = columns();
    const member = (await t.signIn(DEMO.users.member.email)).token;
    const memberId = one<{ id: number }>("SELECT id FROM users WHERE email = ?", DEMO.users.member.email).id;
    db().prepare("UPDATE environment_members SET role_environment = 'view' WHERE user_id = ?").run(memberId);
    const [pivot] = order(full);
    const answer = await t.call("PUT", "/api/card/order", { token: member, headers: scope, body: { card_pivots_id: pivot, pipeline_id: full, to_position: 1 } });
    expect(answer.status).toBe(403);
  });
});

describe("route delays (test mode)", () => {
  it("holds a delayed route's answer back and lets it go when removed", async () => {
    const set = await t.call("POST", "/api/__test/route-delays", { body: { method: "PUT", path: "/api/card/order", ms: 300 } });
    expect(set.body.data).toEqual([{ route: "PUT /api/card/order", ms: 300 }]);
    const { full } = columns();
    const [a, b] = order(full);
    // The service's clock for the delay is the test's: the move waits on it until the test lets the time pass.
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    try {
      let answered = false;
      const pending = move({ card_pivots_id: a, pipeline_id: full, to_position: 1 }).then((r) => {
        answered = true;
        return r;
      });
      while (vi.getTimerCount() === 0) await new Promise((r) => setImmediate(r));
      await vi.advanceTimersByTimeAsync(299);
      expect(answered).toBe(false);
      expect(order(full).slice(0, 2)).toEqual([a, b]);
      await vi.runOnlyPendingTimersAsync();
      expect((await pending).status).toBe(200);
    } finally {
      vi.useRealTimers();
    }
    await t.call("DELETE", "/api/__test/route-delays");
    expect((await t.call("GET", "/api/__test/route-delays")).body.data).toEqual([]);
  });

  it("lets the requests a rule holds go on as soon as the rule is lifted, long before its time", async () => {
    const { full } = columns();
    const [a, b] = order(full);
    for (const lift of [() => t.call("DELETE", "/api/__test/route-delays"), () => t.call("POST", "/api/__test/route-delays", { body: { method: "PUT", path: "/api/card/order", ms: 0 } })]) {
      await t.call("POST", "/api/__test/route-delays", { body: { method: "PUT", path: "/api/card/order", ms: 30_000 } });
      vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
      try {
        const pending = move({ card_pivots_id: a, pipeline_id: full, to_position: 0 });
        while (vi.getTimerCount() === 0) await new Promise((r) => setImmediate(r));
        expect(order(full).slice(0, 2)).toEqual([a, b]);
        await lift();
        // no time passes on the service's clock: only the lift lets the move through
        expect((await pending).status).toBe(200);
      } finally {
        vi.useRealTimers();
      }
    }
  });

  it("refuses a route with the given status without running it", async () => {
    await t.call("POST", "/api/__test/route-delays", { body: { method: "PUT", path: "/api/card/order", ms: 0, status: 422 } });
    const { full } = columns();
    const before = order(full);
    const answer = await move({ card_pivots_id: before[0], pipeline_id: full, to_position: 2 });
    expect(answer.status).toBe(422);
    expect(order(full)).toEqual(before);
  });
});

describe("large board (test mode)", () => {
  it("spreads the cards over the columns in turn, each column numbered from 0, for the owner only", async () => {
    const made = await t.call("POST", "/api/__test/large-board", { body: { columns: 3, cards: 10 } });
    expect(made.status).toBe(201);
    const counts = made.body.column_ids.map((id: number) => order(id).length);
    expect(counts).toEqual([4, 3, 3]);
    const sorts = all<{ sort_card: number }>("SELECT sort_card FROM card_pivots WHERE pipeline_id = ? ORDER BY sort_card", made.body.column_ids[1]).map((r) => r.sort_card);
    expect(sorts).toEqual([0, 1, 2]);
    const members = all<{ role_environment: string }>("SELECT role_environment FROM environment_members WHERE environment_id = ?", made.body.environment.id);
    expect(members).toEqual([{ role_environment: "owner" }]);
  });
});
