import { beforeEach, describe, expect, it } from "vitest";
import { sha256 } from "../src/crypto.js";
import { staffAuditLog } from "../src/models/staff-audit.js";
import { DEMO, sqlOf, useTestServer } from "./support.js";

const t = useTestServer();
const { db } = sqlOf(t);
let staff = "";

beforeEach(async () => {
  staff = await t.staffSignIn();
});

const get = (path: string, token = staff) => t.call("GET", path, { token });

describe("the staff sign-in", () => {
  it("gives staff a token of its own kind, kept hashed, for eight hours", async () => {
    const before = Date.now();
    const answer = await t.call("POST", "/api/admin/auth/login", { body: { email: ` ${DEMO.users.owner.email.toUpperCase()} `, password: DEMO.password } });
    expect(answer.status).toBe(200);
    expect(answer.body.user).toMatchObject({ name: DEMO.users.owner.name, email: DEMO.users.owner.email });
    const hours = (Date.parse(answer.body.expires_at) - before) / 3_600_000;
    expect(hours).toBeGreaterThan(7.99);
    expect(hours).toBeLessThan(8.01);
    const stored = db().prepare("SELECT token_hash FROM staff_tokens").pluck().all() as string[];
    expect(stored).toContain(sha256(answer.body.token));
    expect(stored).not.toContain(answer.body.token);
    expect((await get("/api/admin/auth/me", answer.body.token)).body.user.email).toBe(DEMO.users.owner.email);
  });

  it.each([
    ["a wrong password", DEMO.users.owner.email, "errada", 401, "Credenciais inválidas."],
    ["an unknown address", "ninguem@demo.vorn.test", DEMO.password, 401, "Credenciais inválidas."],
    ["an account that is not staff", DEMO.users.manager.email, DEMO.password, 403, "Acesso restrito a administradores."],
  ])("refuses %s", async (_case, email, password, status, message) => {
    const answer = await t.call("POST", "/api/admin/auth/login", { body: { email, password } });
    expect([answer.status, answer.body.message]).toEqual([status, message]);
    expect(answer.body.token).toBeUndefined();
  });

  it("counts wrong passwords on the sign-in limiter", async () => {
    for (let i = 0; i < 5; i++) await t.call("POST", "/api/admin/auth/login", { body: { email: DEMO.users.owner.email, password: "errada" } });
    const answer = await t.call("POST", "/api/admin/auth/login", { body: { email: DEMO.users.owner.email, password: DEMO.password } });
    expect(answer.status).toBe(429);
  });

  it("keeps the two kinds of token apart", async () => {
    const { token: product } = await t.signIn(DEMO.users.owner.email);
    expect((await get("/api/admin/clients", product)).status).toBe(401);
    expect((await get("/api/auth/me", staff)).status).toBe(401);
    // the template categories are read by both sides
    expect((await get("/api/environment-model-categories", product)).status).toBe(200);
    expect((await get("/api/environment-model-categories", staff)).status).toBe(200);
  });

  it("ends with sign-out, and after eight hours", async () => {
    expect((await t.call("POST", "/api/admin/auth/logout", { token: staff })).status).toBe(200);
    expect((await get("/api/admin/auth/me")).status).toBe(401);
    const next = await t.staffSignIn();
    await t.call("POST", "/api/__test/clock", { body: { advance_seconds: 8 * 3600 } });
    expect((await get("/api/admin/auth/me", next)).status).toBe(401);
  });

  it("stops working when the account is no longer staff", async () => {
    db().prepare("UPDATE users SET is_staff = 0 WHERE email = ?").run(DEMO.users.owner.email);
    expect((await get("/api/admin/auth/me")).status).toBe(401);
  });
});

describe("sign-ups", () => {
  it("counts accounts by day, both ends included, every day present", async () => {
    const today = new Date().toISOString().slice(0, 10);
    const from = new Date(Date.now() - 89 * 86_400_000).toISOString().slice(0, 10);
    const answer = await get(`/api/admin/dashboard/signups?from=${from}&to=${today}`);
    expect(answer.body.series).toHaveLength(90);
    expect(answer.body.series[0].date).toBe(from);
    const inPeriod = db().prepare("SELECT COUNT(*) FROM users WHERE deleted_at IS NULL AND substr(created_at, 1, 10) BETWEEN ? AND ?").pluck().get(from, today);
    expect(answer.body.total).toBe(inPeriod);
    expect(answer.body.total).toBeGreaterThanOrEqual(60);
    const day = answer.body.series.find((p: { count: number }) => p.count > 0).date as string;
    const one = await get(`/api/admin/dashboard/signups?from=${day}&to=${day}`);
    expect(one.body.total).toBe(answer.body.series.find((p: { date: string }) => p.date === day).count);
  });

  it.each([
    ["from=2026-02-30&to=2026-03-01"],
    ["from=2026-03-02&to=2026-03-01"],
    ["from=2026-03-01"],
    ["from=2020-01-01&to=2026-01-01"],
    ["from=2026-03-01%27%20OR%201=1&to=2026-03-02"],
  ])("refuses the period %s", async (query) => {
    expect((await get(`/api/admin/dashboard/signups?${query}`)).status).toBe(422);
  });
});

describe("clients", () => {
  it("searches by name, e-mail or phone with the text taken literally", async () => {
    const ana = await get("/api/admin/clients?search=ana&per_page=100");
    expect(ana.body.total).toBeGreaterThan(0);
    for (const row of ana.body.data) expect(`${row.name} ${row.email} ${row.phone}`.toLowerCase()).toContain("ana");
    expect((await get("/api/admin/clients?search=%25")).body.total).toBe(0);
    expect((await get("/api/admin/clients?search=%27%20OR%201%3D1--")).body.total).toBe(0);
  });

  it("pages at most 100 rows, and filters by status, stage and registration days", async () => {
    const all = await get("/api/admin/clients?per_page=1000");
    expect(all.body.data).toHaveLength(all.body.total > 100 ? 100 : all.body.total);
    expect(all.body.per_page).toBe(100);
    const follow = await get("/api/admin/clients?status=follow_up&per_page=100");
    expect(follow.body.total).toBeGreaterThan(0);
    expect(follow.body.data.every((c: { sac_status: string }) => c.sac_status === "follow_up")).toBe(true);
    const news = await get("/api/admin/clients?status=novo_cliente&per_page=100");
    expect(news.body.data.some((c: { sac_status: string | null }) => c.sac_status === null)).toBe(true);
    const email = await get("/api/admin/clients?onboarding_stage=verify_email&per_page=100");
    expect(email.body.total).toBeGreaterThan(0);
    expect(email.body.data.every((c: { onboarding_stage: string }) => c.onboarding_stage === "verify_email")).toBe(true);
    const today = new Date().toISOString().slice(0, 10);
    const recent = await get(`/api/admin/clients?created_from=${today}&created_to=${today}&per_page=100`);
    expect(recent.body.data.every((c: { created_at: string }) => c.created_at.startsWith(today))).toBe(true);
  });

  it.each([["status=vip"], ["onboarding_stage=done"], ["created_from=2026-13-01"], ["page=0"]])("refuses %s", async (query) => {
    expect((await get(`/api/admin/clients?${query}`)).status).toBe(422);
  });

  it("keeps the follow-up apart from the account, whitelisted, with the staff member in the log", async () => {
    const client = (await get("/api/admin/clients?search=cliente07")).body.data[0];
    const before = db().prepare("SELECT * FROM users WHERE id = ?").get(client.id);
    expect((await t.call("PATCH", `/api/admin/clients/${client.id}/sac`, { token: staff, body: { status: "vip" } })).status).toBe(422);
    expect((await t.call("PATCH", `/api/admin/clients/${client.id}/sac`, { token: staff, body: { status: "concluido" } })).status).toBe(200);
    expect((await get("/api/admin/clients?search=cliente07")).body.data[0].sac_status).toBe("concluido");
    expect(db().prepare("SELECT * FROM users WHERE id = ?").get(client.id)).toEqual(before);
    const ownerId = db().prepare("SELECT id FROM users WHERE email = ?").pluck().get(DEMO.users.owner.email);
    expect(staffAuditLog(db()).at(-1)).toMatchObject({ staff_user_id: ownerId, action: "client.follow_up", subject: `user:${client.id}` });
    expect((await t.call("PATCH", "/api/admin/clients/999999/sac", { token: staff, body: { status: "concluido" } })).status).toBe(404);
  });
});

describe("workspaces", () => {
  it("lists companies with their counts and opens one with its people", async () => {
    const list = await get("/api/admin/workspaces?per_page=50");
    expect(list.body.total).toBeGreaterThanOrEqual(60);
    const demo = (await get(`/api/admin/workspaces?search=${encodeURIComponent(DEMO.enterprise.name)}`)).body.data.find((w: { uuid: string }) => w.uuid === DEMO.enterprise.uuid);
    expect(demo).toMatchObject({ name: "Demo", owner_name: DEMO.users.owner.name });
    const detail = await get(`/api/admin/workspaces/${DEMO.enterprise.uuid.toUpperCase()}`);
    expect(detail.body.members.length).toBe(demo.members_count);
    expect(detail.body.members[0]).toMatchObject({ role: "owner", email: DEMO.users.owner.email });
    expect((await get("/api/admin/workspaces/not-a-uuid")).status).toBe(404);
    expect((await get("/api/admin/workspaces/00000000-0000-4000-8000-000000000000")).status).toBe(404);
  });
});

describe("releases", () => {
  const releaseId = (version: string) => db().prepare("SELECT id FROM releases WHERE version = ?").pluck().get(version) as number;
  const patch = (version: string, body: unknown) => t.call("PATCH", `/api/admin/releases/${releaseId(version)}`, { token: staff, body });

  it("lists newest version first with their files", async () => {
    const list = await get("/api/admin/releases?per_page=500");
    expect(list.body.data.map((r: { version: string }) => r.version)).toEqual(["1.0.49", "1.0.48", "1.0.47", "1.0.20", "1.0.10", "1.0.9", "1.0.8"]);
    expect(list.body.data.find((r: { version: string }) => r.version === "1.0.49").assets).toEqual([]);
    expect((await get("/api/admin/releases?per_page=5000")).body.per_page).toBe(500);
  });

  it.each([
    ["1.0.20", "below the highest published"],
    ["1.0.49", "without files"],
    ["1.0.47", "already published"],
    ["1.0.8", "archived"],
  ])("refuses to publish %s (%s)", async (version) => {
    const before = db().prepare("SELECT * FROM releases WHERE version = ?").get(version);
    const answer = await patch(version, { status: "published" });
    expect(answer.status).toBe(422);
    expect(db().prepare("SELECT * FROM releases WHERE version = ?").get(version)).toEqual(before);
    expect(staffAuditLog(db())).toEqual([]);
  });

  it("publishes a newer draft as critical, which the public check reports, and logs who did it", async () => {
    const before = (await t.call("GET", "/api/releases/latest")).body;
    expect(before["windows-x86_64"]).toMatchObject({ version: "1.0.47", is_critical: false });
    expect(before["linux-x86_64"]).toBeUndefined();
    const answer = await patch("1.0.48", { status: "published", is_critical: true });
    expect(answer.body).toMatchObject({ status: "published", is_critical: true });
    const after = (await t.call("GET", "/api/releases/latest")).body;
    expect(after["windows-x86_64"]).toMatchObject({ version: "1.0.48", is_critical: true });
    expect(after["windows-x86_64"].download_url).toMatch(/setup\.exe$/);
    const ownerId = db().prepare("SELECT id FROM users WHERE email = ?").pluck().get(DEMO.users.owner.email);
    expect(staffAuditLog(db())).toMatchObject([{ staff_user_id: ownerId, action: "release.publish", detail: { version: "1.0.48", is_critical: true } }]);
    // the gate now stands at 1.0.48
    expect((await patch("1.0.20", { status: "published" })).status).toBe(422);
  });

  it("turns the critical flag of a published release only, and takes nothing else", async () => {
    expect((await patch("1.0.10", { is_critical: false })).body.is_critical).toBe(false);
    expect(staffAuditLog(db()).at(-1)).toMatchObject({ action: "release.critical", detail: { version: "1.0.10", is_critical: false } });
    expect((await patch("1.0.48", { is_critical: true })).status).toBe(422);
    expect((await patch("1.0.10", { status: "draft" })).status).toBe(422);
    expect((await patch("1.0.10", { rollout_percent: 5 })).status).toBe(422);
    expect((await patch("1.0.10", {})).status).toBe(422);
  });
});
