import { randomUUID } from "node:crypto";
import { beforeEach, describe, expect, it } from "vitest";
import { DEMO, useTestServer, companyHeaders as scope, pushSocketsEachTest, foreignBoard, sqlOf } from "./support.js";

const t = useTestServer();
let [owner, manager, member] = ["", "", ""];
const { socketOn } = pushSocketsEachTest(t);

beforeEach(async () => {
  [owner, manager, member] = await t.tokensOf("owner", "manager", "member");
});

const { db, one } = sqlOf(t);
const userId = (email: string) => one<{ id: number }>("SELECT id FROM users WHERE email = ?", email).id;

/** The first task of a seeded board, its column and another column of the board. */
function board(uuid: string) {
  const env = one<{ id: number; enterprise_id: number }>("SELECT id, enterprise_id FROM environments WHERE uuid = ?", uuid);
  const pivot = one<{ id: number; card_id: number; pipeline_id: number }>(
    "SELECT p.* FROM card_pivots p JOIN cards c ON c.id = p.card_id WHERE p.environment_id = ? ORDER BY c.id LIMIT 1",
    env.id,
  );
  const card = one<{ id: number; uuid: string }>("SELECT id, uuid FROM cards WHERE id = ?", pivot.card_id);
  const other = one<{ id: number }>("SELECT id FROM pipelines WHERE environment_id = ? AND id != ? ORDER BY sort LIMIT 1", env.id, pivot.pipeline_id);
  return { env: env.id, enterpriseId: env.enterprise_id, card, pivot: pivot.id, column: pivot.pipeline_id, otherColumn: other.id };
}
const product = () => board(DEMO.environments.product.uuid);
const finance = () => board(DEMO.environments.finance.uuid);

/** A second company with a board and a card, none of whose people are in Demo. */
function foreignCompany() {
  const { ownerId, company, env, column, stamp } = foreignBoard(t);
  const card = Number(
    db()
      .prepare(
        "INSERT INTO cards (uuid, enterprise_id, user_id, title, status_changed_at, created_at, updated_at) VALUES (?, ?, ?, 'Segredo', ?, ?, ?)",
      )
      .run(randomUUID(), company, ownerId, stamp, stamp, stamp).lastInsertRowid,
  );
  const pivot = Number(
    db().prepare("INSERT INTO card_pivots (card_id, pipeline_id, environment_id) VALUES (?, ?, ?)").run(card, column, env).lastInsertRowid,
  );
  return { column, card, pivot };
}

const newCard = (pipelineId: number, extra: Record<string, unknown> = {}) => ({
  uuid: randomUUID(),
  title: "Nova tarefa",
  description: null,
  user_id: null,
  pipeline_id: pipelineId,
  environment_id: null,
  parent_card_id: null,
  checklist: 0,
  top: false,
  annotation: null,
  responsables: [],
  due_date: "2026-05-04 14:30:00",
  date: "2026-05-04",
  date_conclusion: null,
  ...extra,
});

describe("who may read and change cards", () => {
  it("a member who may only look reads a card of the board but changes nothing", async () => {
    const f = finance();
    const as = { token: member, headers: scope };
    expect((await t.call("GET", `/api/card/${f.card.uuid}`, as)).status).toBe(200);
    const writes: [string, string, unknown][] = [
      ["PUT", `/api/card/${f.card.id}`, { title: "Mudado" }],
      ["POST", "/api/card", newCard(f.column)],
      ["DELETE", `/api/card/${f.card.id}?destroy=true`, undefined],
      ["PUT", "/api/card/finish", { card_id: f.card.id, date_conclusion: "2026-01-02 10:00:00", progress: null }],
      ["PUT", "/api/card/order", { card_pivots_id: f.pivot, pipeline_id: f.otherColumn, to_position: 0 }],
      ["POST", `/api/card/${f.card.id}/subtask`, { title: "Sub" }],
    ];
    for (const [method, path, body] of writes) {
      expect((await t.call(method, path, { ...as, body })).status, `${method} ${path}`).toBe(403);
    }
    expect(one<{ title: string }>("SELECT title FROM cards WHERE id = ?", f.card.id).title).toBe("Fatura do servidor de março");
  });

  it("someone outside a private board does not find its cards", async () => {
    const f = finance();
    const as = { token: manager, headers: scope };
    expect((await t.call("GET", `/api/card/${f.card.uuid}`, as)).status).toBe(404);
    expect((await t.call("PUT", `/api/card/${f.card.id}`, { ...as, body: { title: "x" } })).status).toBe(404);
    expect((await t.call("POST", "/api/card", { ...as, body: newCard(f.column) })).status).toBe(404);
    expect((await t.call("GET", `/api/card/${f.card.id}/subtask`, as)).status).toBe(404);
  });

  it("ids of another company are never acted on", async () => {
    const foreign = foreignCompany();
    const as = { token: owner, headers: scope };
    const attempts: [string, string, unknown][] = [
      ["PUT", `/api/card/${foreign.card}`, { title: "Invadido" }],
      ["DELETE", `/api/card/${foreign.card}?destroy=true`, undefined],
      ["POST", "/api/card", newCard(foreign.column)],
      ["PUT", "/api/card/order", { card_pivots_id: foreign.pivot, pipeline_id: foreign.column, to_position: 0 }],
      ["DELETE", `/api/card/deletepivot/${foreign.pivot}`, undefined],
      ["PUT", `/api/card/${product().card.id}`, { parent_card_id: foreign.card }],
      ["PUT", "/api/card/move-environment", { card_id: foreign.card, pipeline_id: product().column, destination_environment_id: product().env }],
    ];
    for (const [method, path, body] of attempts) {
      expect((await t.call(method, path, { ...as, body })).status, `${method} ${path}`).toBe(404);
    }
    const bulk = await t.call("PUT", "/api/card/bulk-priority", { ...as, body: { card_ids: [foreign.card], priority: "Alta" } });
    const done = await pollJob(owner, bulk.body.data.bulk_action_id);
    expect(done).toMatchObject({ succeeded: 0, skipped: [{ card_id: foreign.card, reason: "not_found" }] });
    expect(one<{ title: string; priority: string | null }>("SELECT title, priority FROM cards WHERE id = ?", foreign.card)).toEqual({
      title: "Segredo",
      priority: null,
    });
    expect(one<{ n: number }>("SELECT COUNT(*) AS n FROM card_pivots WHERE id = ?", foreign.pivot).n).toBe(1);
  });
});

describe("Idempotency-Key", () => {
  it("a create sent twice with one key makes one card and answers the same both times", async () => {
    const body = newCard(product().column);
    const send = () => t.call("POST", "/api/card", { token: owner, headers: { ...scope, "Idempotency-Key": "action-1" }, body });
    const [first, again] = [await send(), await send()];
    expect(first.status).toBe(201);
    expect(again.status).toBe(201);
    expect(again.body).toEqual(first.body);
    expect(again.headers.get("idempotent-replayed")).toBe("true");
    expect(one<{ n: number }>("SELECT COUNT(*) AS n FROM cards WHERE uuid = ?", body.uuid).n).toBe(1);
    expect(one<{ n: number }>("SELECT COUNT(*) AS n FROM change_log WHERE seq > ?", first.body.seq).n).toBe(0);
  });

  it("an update replayed after a later change does not undo it; keys are per user and per operation", async () => {
    const { card } = product();
    const put = (title: string, key: string, token = owner) =>
      t.call("PUT", `/api/card/${card.id}`, { token, headers: { ...scope, "Idempotency-Key": key }, body: { title } });
    expect((await put("Primeiro", "k-1")).status).toBe(200);
    expect((await put("Segundo", "k-2")).status).toBe(200);
    const replay = await put("Primeiro", "k-1");
    expect(replay.body.card.title).toBe("Primeiro");
    expect(one<{ title: string }>("SELECT title FROM cards WHERE id = ?", card.id).title).toBe("Segundo");
    // the same key from another person is another action
    expect((await put("Do gerente", "k-1", manager)).body.card.title).toBe("Do gerente");
    const elsewhere = await t.call("PUT", "/api/card/priority", {
      token: owner,
      headers: { ...scope, "Idempotency-Key": "k-2" },
      body: { card_id: card.id, priority: "Alta", parent_card_id: null },
    });
    expect(elsewhere.status).toBe(422);
  });

  it("two sends of one key at the same moment apply once", async () => {
    const body = newCard(product().column);
    const send = () => t.call("POST", "/api/card", { token: owner, headers: { ...scope, "Idempotency-Key": "racing" }, body });
    const answers = await Promise.all([send(), send(), send()]);
    expect(answers.map((a) => a.status)).toEqual([201, 201, 201]);
    expect(new Set(answers.map((a) => a.body.card_id)).size).toBe(1);
    expect(one<{ n: number }>("SELECT COUNT(*) AS n FROM cards WHERE uuid = ?", body.uuid).n).toBe(1);
  });
});

describe("card writes", () => {
  it("an update changes only the fields it sends", async () => {
    const { card } = product();
    const as = { token: owner, headers: scope };
    await t.call("PUT", `/api/card/${card.id}`, { ...as, body: { priority: "Alta", due_date: "2026-06-01 09:00:00", description: "Texto" } });
    const answer = await t.call("PUT", `/api/card/${card.id}`, { ...as, body: { title: "Só o título" } });
    expect(answer.body.card).toMatchObject({ title: "Só o título", priority: "Alta", due_date: "2026-06-01 09:00:00", description: "Texto" });
    expect(answer.body.seq).toEqual(expect.any(Number));
  });

  it.each([
    ["a title of 256 characters", { title: "x".repeat(256) }, "title"],
    ["a due date in another form", { due_date: "04/05/2026 14:30" }, "due_date"],
    ["a due date that does not exist", { due_date: "2026-02-30 10:00:00" }, "due_date"],
    ["a uuid that is none", { uuid: "abc" }, "uuid"],
    ["a parent id not above 0", { parent_card_id: 0 }, "parent_card_id"],
  ])("a create refuses %s", async (_what, extra, field) => {
    const answer = await t.call("POST", "/api/card", { token: owner, headers: scope, body: newCard(product().column, extra) });
    expect(answer.status).toBe(422);
    expect(Object.keys(answer.body.errors)).toEqual([field]);
  });

  it("a card cannot be put under its own subtask", async () => {
    const { card } = product();
    const sub = one<{ id: number }>("SELECT id FROM cards WHERE parent_card_id = ? ORDER BY id LIMIT 1", card.id);
    const as = { token: owner, headers: scope };
    expect((await t.call("PUT", `/api/task/move-subtask/${card.id}`, { ...as, body: { pipeline_id: null, parent_card_id: sub.id } })).status).toBe(422);
    expect((await t.call("PUT", `/api/card/${card.id}`, { ...as, body: { parent_card_id: sub.id } })).status).toBe(422);
    expect(one<{ parent_card_id: number | null }>("SELECT parent_card_id FROM cards WHERE id = ?", card.id).parent_card_id).toBeNull();
  });

  it("a create lands in its column, at the top when asked, and an unknown column is 404", async () => {
    const { column } = product();
    const as = { token: owner, headers: scope };
    const created = await t.call("POST", "/api/card", { ...as, body: newCard(column, { top: true, title: "No topo" }) });
    expect(created.body).toMatchObject({ card_id: expect.any(Number), card_pivot_id: expect.any(Number), pipeline_id: column, seq: expect.any(Number) });
    expect(created.body.card).toMatchObject({ sort_card: 0, card: { title: "No topo", due_date: "2026-05-04 14:30:00", date: "2026-05-04" } });
    const sorts = db().prepare("SELECT sort_card FROM card_pivots WHERE pipeline_id = ? ORDER BY sort_card").pluck().all(column);
    expect(sorts).toEqual([...sorts.keys()]);
    expect((await t.call("POST", "/api/card", { ...as, body: newCard(999_999) })).status).toBe(404);
  });

  it("completing a task with open subtasks is refused with the list of them", async () => {
    const { card } = product();
    const as = { token: owner, headers: scope };
    const refused = await t.call("PUT", "/api/card/finish", { ...as, body: { card_id: card.id, date_conclusion: "2026-01-02 10:00:00", progress: null } });
    expect(refused.status).toBe(422);
    expect(refused.body.error).toBe("pending_items");
    expect(refused.body.pending.subtasks.total).toBe(2);
    expect(refused.body.pending.checklists.total).toBe(2);
    expect((await t.call("POST", `/api/card/${card.id}/finish-all-pending`, as)).status).toBe(200);
    const done = await t.call("PUT", "/api/card/finish", { ...as, body: { card_id: card.id, date_conclusion: "2026-01-02 10:00:00", progress: null } });
    expect(done.status).toBe(200);
    expect(done.body.card.date_conclusion).toBe("2026-01-02 10:00:00");
  });
});

describe("status and due-date questions", () => {
  it("lists open children with their depth below the card and their people's names", async () => {
    const { card } = product();
    const as = { token: owner, headers: scope };
    const sub = one<{ id: number }>("SELECT id FROM cards WHERE parent_card_id = ? AND checklist = 0 AND date_conclusion IS NULL ORDER BY sort LIMIT 1", card.id);
    const grandchild = Number(
      db()
        .prepare("INSERT INTO cards (uuid, enterprise_id, user_id, title, parent_card_id, checklist, sort, status_changed_at, created_at, updated_at) SELECT ?, enterprise_id, user_id, 'Neta', ?, 0, 0, created_at, created_at, updated_at FROM cards WHERE id = ?")
        .run(randomUUID(), sub.id, sub.id).lastInsertRowid,
    );
    const refused = await t.call("PUT", "/api/card/finish", { ...as, body: { card_id: card.id, date_conclusion: "2026-01-02 10:00:00", progress: null } });
    const items = refused.body.pending.subtasks.data as { id: number; depth: number; responsibles: { name: string }[] }[];
    expect(items.find((i) => i.id === sub.id)).toMatchObject({ depth: 0, responsibles: [{ name: expect.any(String) }] });
    expect(items.find((i) => i.id === grandchild)).toMatchObject({ depth: 1, responsibles: [] });
  });

  it("a due date before a subtask's asks first, and with cascade_subtasks pulls them along, keeping the other dates", async () => {
    const { card } = product();
    const as = { token: owner, headers: scope };
    db().prepare("UPDATE cards SET start_date = '2026-01-01 08:00:00', end_date = '2026-01-03 18:00:00' WHERE id = ?").run(card.id);
    const due = "2026-01-02 09:00:00";
    const asked = await t.call("PUT", `/api/card/${card.id}/subtask/update-dates`, { ...as, body: { due_date: due } });
    expect(asked.status).toBe(409);
    const later = asked.body.data.subtasks as { id: number; due_date: string }[];
    expect(later.length).toBeGreaterThan(0);
    expect(one<{ due_date: string | null }>("SELECT due_date FROM cards WHERE id = ?", card.id).due_date).not.toBe(due);

    const pulled = await t.call("PUT", `/api/card/${card.id}/subtask/update-dates`, { ...as, body: { due_date: due, cascade_subtasks: true } });
    expect(pulled.status).toBe(200);
    const row = one<{ due_date: string; start_date: string; end_date: string }>("SELECT due_date, start_date, end_date FROM cards WHERE id = ?", card.id);
    expect(row).toEqual({ due_date: due, start_date: "2026-01-01 08:00:00", end_date: "2026-01-03 18:00:00" });
    for (const s of later) expect(one<{ due_date: string }>("SELECT due_date FROM cards WHERE id = ?", s.id).due_date).toBe(due);
  });

  it("a viewer of the board may neither finish, conclude the pending items nor move the dates", async () => {
    const { card } = finance();
    const as = { token: member, headers: scope };
    const calls: [string, string, unknown][] = [
      ["PUT", "/api/card/finish", { card_id: card.id, date_conclusion: "2026-01-02 10:00:00", progress: null }],
      ["POST", `/api/card/${card.id}/finish-all-pending`, undefined],
      ["PUT", `/api/card/${card.id}/subtask/update-dates`, { due_date: "2026-01-02 09:00:00" }],
    ];
    for (const [method, path, body] of calls) {
      expect((await t.call(method, path, { ...as, ...(body ? { body } : {}) })).status).toBe(403);
    }
    expect(one<{ date_conclusion: string | null }>("SELECT date_conclusion FROM cards WHERE id = ?", card.id).date_conclusion).toBeNull();
  });
});

describe("a uuid the service knows", () => {
  it("answers 409 with the existing card to someone who may see it", async () => {
    const { card, column } = product();
    const answer = await t.call("POST", "/api/card", { token: member, headers: scope, body: newCard(column, { uuid: card.uuid }) });
    expect(answer.status).toBe(409);
    expect(answer.body.data.data.card).toMatchObject({ id: card.id, uuid: card.uuid });
  });

  it("answers a bare 403 to anyone else, wherever the create aims", async () => {
    const f = finance();
    const answer = await t.call("POST", "/api/card", { token: manager, headers: scope, body: newCard(product().column, { uuid: f.card.uuid }) });
    expect(answer.status).toBe(403);
    expect(answer.body).toBe("");
  });
});

/** Polls a bulk job until it ends (the job runs right after its start is answered). */
async function pollJob(token: string, id: number) {
  for (;;) {
    const answer = await t.call("GET", `/api/bulk-actions/${id}`, { token });
    if (answer.body.data.status === "completed" || answer.body.data.status === "failed") return answer.body.data;
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
}

describe("bulk jobs", () => {
  it("run after the start, tell the starting page on the user channel and can be polled", async () => {
    const p = product();
    const f = finance();
    const ownerId = userId(DEMO.users.owner.email);
    const userChannel = `private-dev.user.${ownerId}`;
    const s = await socketOn(owner, userChannel);
    const start = await t.call("PUT", "/api/card/bulk-priority", {
      token: owner,
      headers: { ...scope, "X-Socket-ID": s.socketId },
      body: { card_ids: [p.card.id, f.card.id, 999_999], priority: "Urgente" },
    });
    expect(start.status).toBe(202);
    expect(start.body).toMatchObject({ data: { bulk_action_id: expect.any(Number), card_count: 3 }, seq: expect.any(Number) });
    const id = start.body.data.bulk_action_id;
    const pushed = await s.next((m) => m.event === "card.bulk_action.completed");
    expect(pushed.data).toMatchObject({ bulk_action_id: id, status: "completed", action: "setPriority", succeeded_count: 2, skipped_count: 1 });
    expect(pushed.data.skipped).toEqual([{ card_id: 999_999, reason: "not_found" }]);
    expect(await pollJob(owner, id)).toMatchObject({ id, status: "completed", succeeded: 2, skipped_count: 1 });
    expect(db().prepare("SELECT priority FROM cards WHERE id IN (?, ?)").pluck().all(p.card.id, f.card.id)).toEqual(["Urgente", "Urgente"]);
    // someone else's job is not theirs to read
    expect((await t.call("GET", `/api/bulk-actions/${id}`, { token: manager })).status).toBe(404);
  });

  it("skip the cards the caller may only look at, and a broad selection takes the column's cards", async () => {
    const f = finance();
    const start = await t.call("PUT", "/api/card/bulk-due-date", {
      token: member,
      headers: scope,
      body: { pipeline_id: f.column, filters: {}, due_date: "2026-09-01 12:00:00" },
    });
    const done = await pollJob(member, start.body.data.bulk_action_id);
    expect(done.succeeded).toBe(0);
    expect(done.skipped.map((s: { reason: string }) => s.reason)).toEqual(["no_permission", "no_permission"]);
    expect(start.body.data.card_count).toBe(2);
  });

  it("a whole-column move takes the source column's cards, named apart from the destination", async () => {
    const p = product();
    const sourceCards = db().prepare("SELECT card_id FROM card_pivots WHERE pipeline_id = ? ORDER BY card_id").pluck().all(p.column) as number[];
    const destinationBefore = db().prepare("SELECT card_id FROM card_pivots WHERE pipeline_id = ?").pluck().all(p.otherColumn) as number[];
    const start = await t.call("PUT", "/api/card/bulk-move-environment", {
      token: owner,
      headers: scope,
      body: { source_pipeline_id: p.column, filters: {}, destination_environment_id: p.env, pipeline_id: p.otherColumn, options: { copy_data: true } },
    });
    expect(start.status).toBe(202);
    expect(start.body.data.card_count).toBe(sourceCards.length);
    expect(await pollJob(owner, start.body.data.bulk_action_id)).toMatchObject({ status: "completed", succeeded: sourceCards.length });
    const now = db().prepare("SELECT card_id FROM card_pivots WHERE pipeline_id = ? ORDER BY card_id").pluck().all(p.otherColumn) as number[];
    expect(now).toEqual([...destinationBefore, ...sourceCards].sort((a, b) => a - b));
    // without its source a whole-column move is refused: the destination is no selection
    const bare = await t.call("PUT", "/api/card/bulk-move-environment", {
      token: owner,
      headers: scope,
      body: { pipeline_id: p.otherColumn, filters: {}, destination_environment_id: p.env },
    });
    expect(bare.status).toBe(422);
  });

  it("a whole column under a label filter takes only the labelled cards; test mode can refuse a card", async () => {
    const p = product();
    const label = one<{ id: number }>("SELECT id FROM label_cards WHERE environment_id = ? LIMIT 1", p.env).id;
    const column = db().prepare("SELECT card_id FROM card_pivots WHERE pipeline_id = ? ORDER BY card_id").pluck().all(p.column) as number[];
    const [labelled, refused] = column as [number, number];
    db().prepare("DELETE FROM label_card_actives WHERE label_card_id = ?").run(label);
    for (const id of [labelled, refused]) db().prepare("INSERT INTO label_card_actives (card_id, label_card_id, created_at) VALUES (?, ?, '2026-01-01 00:00:00')").run(id, label);
    await t.call("POST", "/api/__test/bulk-refusals", { body: { card_ids: [refused] } });
    try {
      const start = await t.call("PUT", "/api/card/bulk-priority", { token: owner, headers: scope, body: { pipeline_id: p.column, filters: { tags: [label] }, priority: "Baixa" } });
      expect(start.body.data.card_count).toBe(2);
      const done = await pollJob(owner, start.body.data.bulk_action_id);
      expect(done).toMatchObject({ succeeded: 1, skipped: [{ card_id: refused, reason: "no_permission" }] });
    } finally {
      await t.call("DELETE", "/api/__test/bulk-refusals");
    }
  });

  it("delete in the background, and the board hears of each card", async () => {
    const p = product();
    const envChannel = `private-dev.enterprise.${p.enterpriseId}.environment.${p.env}`;
    const watcher = await socketOn(member, envChannel);
    const start = await t.call("POST", "/api/card/bulk-delete", { token: owner, headers: scope, body: { card_ids: [p.card.id], destroy: true } });
    await pollJob(owner, start.body.data.bulk_action_id);
    expect((await watcher.next((m) => m.event === "card.deleted")).data).toMatchObject({ card_id: p.card.id, environment_id: p.env });
    expect(one<{ n: number }>("SELECT COUNT(*) AS n FROM cards WHERE id = ? OR parent_card_id = ?", p.card.id, p.card.id).n).toBe(0);
  });

  it.each([
    ["one card", (id: number) => t.call("DELETE", `/api/card/${id}`, { token: owner, headers: scope })],
    ["in bulk", async (id: number) => {
      const start = await t.call("POST", "/api/card/bulk-delete", { token: owner, headers: scope, body: { card_ids: [id] } });
      await pollJob(owner, start.body.data.bulk_action_id);
    }],
  ])("a delete without destroy (%s) puts the card in the trash, from where it comes back", async (_how, remove) => {
    const p = product();
    await remove(p.card.id);
    expect(one<{ deleted_at: string | null }>("SELECT deleted_at FROM cards WHERE id = ?", p.card.id).deleted_at).not.toBeNull();
    const restored = await t.call("POST", "/api/trash/restore/card", { token: owner, headers: scope, body: { itens: [p.card.id] } });
    expect(restored.status).toBe(200);
    expect((await t.call("GET", `/api/card/${p.card.uuid}`, { token: owner, headers: scope })).status).toBe(200);
  });
});

describe("change numbers and push", () => {
  it("every write answers a new seq and /sync returns the changed cards, links and deletions", async () => {
    const fresh = product();
    const as = { token: owner, headers: scope };
    const cursor = (await t.call("GET", "/api/sync?seq=0", as)).body.data.seq as number;
    const created = await t.call("POST", "/api/card", { ...as, body: newCard(fresh.column) });
    const renamed = await t.call("PUT", `/api/card/${fresh.card.id}`, { ...as, body: { title: "Renomeado" } });
    const moved = await t.call("PUT", "/api/card/order", { ...as, body: { card_pivots_id: fresh.pivot, pipeline_id: fresh.otherColumn, to_position: 0 } });
    const sub = one<{ id: number }>("SELECT id FROM cards WHERE parent_card_id = ? ORDER BY id LIMIT 1", fresh.card.id);
    const deleted = await t.call("DELETE", `/api/card/${sub.id}?destroy=false`, as);
    const seqs = [created, renamed, moved, deleted].map((a) => a.body.seq as number);
    expect(seqs).toEqual([...seqs].sort((a, b) => a - b));
    expect(new Set(seqs).size).toBe(4);
    const sync = await t.call("GET", `/api/sync?seq=${cursor}`, as);
    const { resources } = sync.body.data;
    const cardIds = resources.cards.upserted.map((c: { id: number }) => c.id);
    expect(cardIds).toEqual(expect.arrayContaining([created.body.card_id, fresh.card.id]));
    expect(resources.cards.upserted.find((c: { id: number }) => c.id === fresh.card.id).title).toBe("Renomeado");
    expect(resources.cards.deleted).toContain(sub.id);
    expect(resources.card_pivots.upserted).toEqual(
      expect.arrayContaining([expect.objectContaining({ id: fresh.pivot, pipeline_id: fresh.otherColumn })]),
    );
    expect(sync.body.data.seq).toBe(seqs[3]);
  });

  it("announces card changes on the board's channel, except to the socket that made them", async () => {
    const p = product();
    const channel = `private-dev.enterprise.${p.enterpriseId}.environment.${p.env}`;
    const maker = await socketOn(owner, channel);
    const other = await socketOn(member, channel);
    const as = { token: owner, headers: { ...scope, "X-Socket-ID": maker.socketId } };
    const created = await t.call("POST", "/api/card", { ...as, body: newCard(p.column) });
    await t.call("PUT", `/api/card/${created.body.card_id}`, { ...as, body: { title: "Outro" } });
    await t.call("PUT", "/api/card/order", { ...as, body: { card_pivots_id: created.body.card_pivot_id, pipeline_id: p.otherColumn, to_position: 1 } });
    await t.call("DELETE", `/api/card/${created.body.card_id}?destroy=true`, as);
    const id = created.body.card_id;
    expect((await other.next((m) => m.event === "card.created")).data).toMatchObject({ environment_id: p.env, pipeline_id: p.column, card: { card_id: id } });
    expect((await other.next((m) => m.event === "card.updated")).data).toMatchObject({ card: { card: { title: "Outro" } } });
    expect((await other.next((m) => m.event === "card.moved")).data).toMatchObject({
      card_id: id,
      from: { pipeline_id: p.column },
      to: { pipeline_id: p.otherColumn, position: 1 },
    });
    expect((await other.next((m) => m.event === "card.deleted")).data).toMatchObject({ card_id: id, environment_id: p.env });
    await maker.barrier();
    expect(maker.messages.filter((m) => m.event.startsWith("card."))).toEqual([]);
  });
});

describe("the test-mode request log", () => {
  it("lists board requests in order with their keys, replays marked", async () => {
    await t.call("DELETE", "/api/__test/card-requests");
    const { card } = product();
    const headers = { ...scope, "Idempotency-Key": "logged-1" };
    await t.call("PUT", `/api/card/${card.id}`, { token: owner, headers, body: { title: "A" } });
    await t.call("PUT", `/api/card/${card.id}`, { token: owner, headers, body: { title: "A" } });
    const log = (await t.call("GET", "/api/__test/card-requests")).body.data;
    expect(log).toEqual([
      expect.objectContaining({ method: "PUT", path: `/api/card/${card.id}`, idempotency_key: "logged-1", status: 200, replayed: false }),
      expect.objectContaining({ method: "PUT", path: `/api/card/${card.id}`, idempotency_key: "logged-1", status: 200, replayed: true }),
    ]);
  });
});

describe("pickers and sibling order", () => {
  it("the company's card search lists only cards the caller may see", async () => {
    const f = finance();
    const search = (token: string) =>
      t.call("GET", `/api/card/all-card/${f.enterpriseId}?search=${encodeURIComponent("Fatura")}`, { token, headers: scope });
    expect((await search(owner)).body.card.data.map((c: { id: number }) => c.id)).toEqual([f.card.id]);
    expect((await search(manager)).body.card.data).toEqual([]);
  });

  it("a subtask moves among its siblings and the others close ranks", async () => {
    const { card } = product();
    const order = () => db().prepare("SELECT id FROM cards WHERE parent_card_id = ? AND checklist = 0 ORDER BY sort, id").pluck().all(card.id);
    const [a, b, c] = order() as number[];
    const moved = await t.call("PUT", `/api/card/${a}/subtask/order`, { token: owner, headers: scope, body: { to_position: 2, screen: "pending" } });
    expect(moved.status).toBe(200);
    expect(order()).toEqual([b, c, a]);
    expect(db().prepare("SELECT sort FROM cards WHERE parent_card_id = ? AND checklist = 0 ORDER BY sort").pluck().all(card.id)).toEqual([0, 1, 2]);
  });
});
