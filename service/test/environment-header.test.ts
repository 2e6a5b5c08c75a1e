import { describe, expect, it } from "vitest";
import { DEMO, useTestServer, signInEachTest, companyHeaders as scope } from "./support.js";

const t = useTestServer();
const { tokens } = signInEachTest(t, ["owner", "manager", "member"]);

const envId = (uuid: string) => (t.server.services.db.prepare("SELECT id FROM environments WHERE uuid = ?").get(uuid) as { id: number }).id;
const get = (path: string, who: keyof typeof tokens) => t.call("GET", path, { token: tokens[who], headers: scope });

describe("environment views", () => {
  it("answers the four views of an environment the caller sees", async () => {
    const answer = await get(`/api/view-pipeline-user/${envId(DEMO.environments.product.uuid)}/environment`, "member");
    expect(answer.status).toBe(200);
    expect(answer.body.viewPipelines.map((row: { all_view_id: number }) => row.all_view_id)).toEqual([1, 2, 3, 4]);
  });

  it("knows no private environment to a company member outside it, nor a missing one", async () => {
    const finance = envId(DEMO.environments.finance.uuid);
    expect((await get(`/api/view-pipeline-user/${finance}/environment`, "manager")).status).toBe(404);
    expect((await get(`/api/view-pipeline-user/999999/environment`, "owner")).status).toBe(404);
    expect((await get(`/api/view-pipeline-user/abc/environment`, "owner")).status).toBe(404);
  });

  it("are taken off and offered again by the environment's managers only", async () => {
    const env = envId(DEMO.environments.product.uuid);
    const path = `/api/view-pipeline-user/${env}/environment`;
    const rows = async () => (await get(path, "owner")).body.viewPipelines as Array<{ id: number; all_view_id: number }>;
    const list = (await rows()).find((r) => r.all_view_id === 2)!;
    const board = (await rows()).find((r) => r.all_view_id === 1)!;
    const call = (method: string, url: string, who: keyof typeof tokens, body?: unknown) => t.call(method, url, { token: tokens[who], headers: scope, body });

    expect((await call("DELETE", `/api/view-pipeline-user/${list.id}`, "member")).status).toBe(403);
    expect((await call("DELETE", `/api/view-pipeline-user/${board.id}`, "owner")).status).toBe(422);
    const removed = await call("DELETE", `/api/view-pipeline-user/${list.id}`, "owner");
    expect(removed.status).toBe(200);
    expect(removed.body.seq).toEqual(expect.any(Number));
    expect((await rows()).map((r) => r.all_view_id)).toEqual([1, 3, 4]);

    const userOf = (who: keyof typeof tokens) =>
      (t.server.services.db.prepare("SELECT id FROM users WHERE email = ?").get(DEMO.users[who].email) as { id: number }).id;
    const offer = (who: keyof typeof tokens, view: number | string) => call("POST", "/api/view-pipeline-user", who, { all_view_id: view, user_id: userOf(who), environment_id: env });
    expect((await offer("member", 2)).status).toBe(403);
    // the board is always offered: anyone who sees the environment records it as their own view
    expect((await offer("member", "1")).status).toBe(200);
    const added = await offer("owner", 2);
    expect(added.body.viewPipeline).toMatchObject({ all_view_id: 2, environment_id: env });
    expect((await offer("owner", 2)).body.viewPipeline.id).toBe(added.body.viewPipeline.id);
    expect((await rows()).map((r) => r.all_view_id)).toEqual([1, 2, 3, 4]);
  });

  it("a new environment offers all four", async () => {
    const db = t.server.services.db;
    const row = db.prepare("SELECT enterprise_id, user_id FROM environments WHERE uuid = ?").get(DEMO.environments.product.uuid) as { enterprise_id: number; user_id: number };
    const id = Number(
      db
        .prepare("INSERT INTO environments (uuid, enterprise_id, name, user_id, created_at, updated_at) VALUES (?, ?, 'Novo', ?, '2026-01-01 00:00:00', '2026-01-01 00:00:00')")
        .run("a1b2c3d4-0000-4000-8000-000000000099", row.enterprise_id, row.user_id).lastInsertRowid,
    );
    expect(db.prepare("SELECT all_view_id FROM environment_views WHERE environment_id = ? ORDER BY all_view_id").pluck().all(id)).toEqual([1, 2, 3, 4]);
  });

  it("needs a signed-in caller", async () => {
    const answer = await t.call("GET", `/api/view-pipeline-user/${envId(DEMO.environments.product.uuid)}/environment`, { headers: scope });
    expect(answer.status).toBe(401);
  });
});

describe("hiding empty fields", () => {
  it("is read by the board's members, set by its managers only, and kept per environment", async () => {
    const env = envId(DEMO.environments.product.uuid);
    const set = (who: keyof typeof tokens, ishidden: unknown) => t.call("PUT", "/api/hiddeninputnull", { token: tokens[who], headers: scope, body: { environment_id: env, ishidden } });
    expect((await get(`/api/hiddeninputnull?environment_id=${env}`, "member")).body).toEqual({ ishidden: false, id: { id: null } });
    expect((await set("member", true)).status).toBe(403);
    expect((await set("owner", "sim")).status).toBe(422);
    const saved = await set("owner", true);
    expect(saved.body).toEqual({ ishidden: true, id: { id: expect.any(Number) } });
    expect((await get(`/api/hiddeninputnull?environment_id=${env}`, "member")).body).toEqual(saved.body);
    expect((await set("owner", false)).body).toEqual({ ishidden: false, id: saved.body.id });
    // a private board the caller is not on is not found
    expect((await get(`/api/hiddeninputnull?environment_id=${envId(DEMO.environments.finance.uuid)}`, "manager")).status).toBe(404);
  });
});
