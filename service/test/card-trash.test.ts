import { randomUUID } from "node:crypto";
import { beforeEach, describe, expect, it } from "vitest";
import { DEMO, useTestServer, companyHeaders as scope, sqlOf } from "./support.js";

const t = useTestServer();
let [owner, manager, member] = ["", "", ""];

beforeEach(async () => {
  [owner, manager, member] = await t.tokensOf("owner", "manager", "member");
});

const { db } = sqlOf(t);
const row = (id: number) => db().prepare("SELECT id, deleted_at FROM cards WHERE id = ?").get(id) as { id: number; deleted_at: string | null } | undefined;

/** A product task with a new subtask, and a second subtask deleted on its own before. */
async function taskWithSubtasks() {
  const env = db().prepare("SELECT id FROM environments WHERE uuid = ?").get(DEMO.environments.product.uuid) as { id: number };
  const task = db().prepare("SELECT c.id FROM cards c JOIN card_pivots p ON p.card_id = c.id WHERE p.environment_id = ? ORDER BY c.id LIMIT 1").get(env.id) as { id: number };
  const child = (await t.call("POST", `/api/card/${task.id}/subtask`, { token: owner, headers: scope, body: { title: "Filha" } })).body.subtask.id as number;
  const earlier = (await t.call("POST", `/api/card/${task.id}/subtask`, { token: owner, headers: scope, body: { title: "Já excluída" } })).body.subtask.id as number;
  db().prepare("UPDATE cards SET deleted_at = '2026-01-01 00:00:00' WHERE id = ?").run(earlier);
  expect((await t.call("DELETE", `/api/card/${task.id}`, { token: owner, headers: scope })).status).toBe(200);
  return { task: task.id, child, earlier };
}

describe("the card trash", () => {
  it("restores a deleted card with what was deleted with it, not what was deleted before", async () => {
    const { task, child, earlier } = await taskWithSubtasks();
    expect(row(child)?.deleted_at).not.toBeNull();
    const answer = await t.call("POST", "/api/trash/restore/card", { token: manager, headers: scope, body: { itens: [task] } });
    expect(answer.status).toBe(200);
    expect(row(task)?.deleted_at).toBeNull();
    expect(row(child)?.deleted_at).toBeNull();
    expect(row(earlier)?.deleted_at).not.toBeNull();
    expect((await t.call("GET", `/api/card/get-with-relatition/${task}`, { token: owner, headers: scope })).status).toBe(200);
  });

  it.each([
    ["someone who only edits content", () => member, 403],
    ["a card that is not in the trash", () => owner, 404],
  ])("refuses %s", async (_name, token, status) => {
    const { task } = await taskWithSubtasks();
    if (status === 404) await t.call("POST", "/api/trash/restore/card", { token: owner, headers: scope, body: { itens: [task] } });
    expect((await t.call("POST", "/api/trash/restore/card", { token: token(), headers: scope, body: { itens: [task] } })).status).toBe(status);
    expect((await t.call("DELETE", "/api/trash/card", { token: token(), headers: scope, body: { itens: [task] } })).status).toBe(status);
  });

  it("deletes a trashed card for good, with its subtasks", async () => {
    const { task, child } = await taskWithSubtasks();
    expect((await t.call("DELETE", "/api/trash/card", { token: owner, headers: scope, body: { itens: [task] } })).status).toBe(200);
    expect(row(task)).toBeUndefined();
    expect(row(child)).toBeUndefined();
  });

  it("does not reach a trashed card of another company", async () => {
    const stamp = "2026-01-01 00:00:00";
    const ownerId = (db().prepare("SELECT id FROM users WHERE email = ?").get(DEMO.users.unverified.email) as { id: number }).id;
    const company = Number(
      db()
        .prepare("INSERT INTO enterprises (uuid, name, ddi, owner_id, created_at, updated_at) VALUES (?, 'Outra', '+55', ?, ?, ?)")
        .run(randomUUID(), ownerId, stamp, stamp).lastInsertRowid,
    );
    const card = Number(
      db()
        .prepare("INSERT INTO cards (uuid, enterprise_id, user_id, title, status_changed_at, created_at, updated_at, deleted_at) VALUES (?, ?, ?, 'Segredo', ?, ?, ?, ?)")
        .run(randomUUID(), company, ownerId, stamp, stamp, stamp, stamp).lastInsertRowid,
    );
    expect((await t.call("POST", "/api/trash/restore/card", { token: owner, headers: scope, body: { itens: [card] } })).status).toBe(404);
    expect((await t.call("DELETE", "/api/trash/card", { token: owner, headers: scope, body: { itens: [card] } })).status).toBe(404);
    expect(row(card)?.deleted_at).toBe(stamp);
  });
});
