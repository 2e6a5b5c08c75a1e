import Fastify from "fastify";
import { describe, expect, it } from "vitest";
import { enforceAccess } from "../src/auth/access.js";
import { DEMO, useTestServer } from "./support.js";

// with a built page, so its route is walked too
const t = useTestServer({ page: { "index.html": "<!doctype html>" } });

/** The routes anyone may call; every other route answers 401 without a bearer token. */
const PUBLIC = new Set([
  "GET /api/health",
  "POST /api/auth",
  "POST /api/auth/exchange-code",
  "POST /api/auth/social/google",
  "POST /api/auth/reset-password",
  "POST /api/auth/reset-password/validate",
  "POST /api/auth/change-password",
  "POST /api/account/request-recovery",
  "POST /api/account/recover/validate",
  "POST /api/account/recover",
  "POST /api/user",
  "POST /api/admin/auth/login",
  "GET /api/releases/latest",
  // the installed application's updater checks and downloads without a session
  "GET /api/desktop/updates/:platform/:current_version",
  "GET /api/desktop/packages/:id/:platform",
  "GET /api/enterprise/enjoy-by-mail/:uuid",
  "GET /api/metrics/system-card-count",
  "GET /api/files/:uuid",
  // files put into documents: the long random key is the capability, as a picture tag sends no token
  "GET /api/editor-files/:key",
  "GET /api/chats/medias/:uuid",
  // inbound webhooks: outside systems post with the random token of the address, no session
  "POST /api/hooks/:id/:token",
  "PUT /api/storage/object",
  "GET /api/storage/object",
  "GET /app/:key",
  "GET /o/oauth2/v2/auth",
  "POST /o/oauth2/v2/auth",
  "POST /o/oauth2/token",
  // the outside GIF search's stand-in: its key travels in the path
  "GET /gif-api/api/v1/:key/gifs/search",
  "GET /gif-api/api/v1/:key/gifs/trending",
  "GET /gif-api/files/:file",
  // the outside support chat's stand-in, on its own loopback origin
  "GET /widget/embed.js",
  "GET /widget/frame.html",
  "POST /apps/:appId/events",
  "GET /*",
]);
const isPublic = (method: string, url: string) =>
  PUBLIC.has(`${method === "HEAD" ? "GET" : method} ${url}`) || url.startsWith("/api/__test");

const PARAMS: Record<string, string> = { uuid: DEMO.enterprise.uuid, provider: "google", key: "vorn-local-key", appId: "vorn-local" };
const concrete = (url: string) => url.replace(/:(\w+)/g, (_m, name: string) => PARAMS[name] ?? "1").replace("*", "x");

describe("route access declarations", () => {
  it("every route that is not on the public list refuses a request without a token", async () => {
    const routes = t.server.app.declaredRoutes;
    expect(routes.length).toBeGreaterThan(40);
    const open: string[] = [];
    for (const { method, url } of routes) {
      if (isPublic(method, url)) continue;
      const answer = await t.call(method, concrete(url), { body: method === "GET" || method === "HEAD" ? undefined : {} });
      if (answer.status !== 401) open.push(`${method} ${url} answered ${answer.status}`);
    }
    expect(open).toEqual([]);
    // The public list names only routes that exist.
    const declared = new Set(routes.map((r) => `${r.method} ${r.url}`));
    expect([...PUBLIC].filter((r) => !declared.has(r))).toEqual([]);
  });

  it("every back-office route is for staff tokens: a product token, even a staff member's, is refused", async () => {
    const routes = t.server.app.declaredRoutes.filter((r) => r.url.startsWith("/api/admin/") && r.url !== "/api/admin/auth/login");
    expect(routes.length).toBeGreaterThan(15);
    expect(routes.filter((r) => r.access !== "staff").map((r) => `${r.method} ${r.url}`)).toEqual([]);
    const { token } = await t.signIn(DEMO.users.owner.email);
    const open: string[] = [];
    for (const { method, url } of routes) {
      const answer = await t.call(method, concrete(url), { token, body: method === "GET" || method === "HEAD" ? undefined : {} });
      if (answer.status !== 401) open.push(`${method} ${url} answered ${answer.status}`);
    }
    expect(open).toEqual([]);
  });

  it("a route without a declaration stops the server from starting", async () => {
    const app = Fastify();
    enforceAccess(app);
    app.get("/declared", { config: { access: "user" } }, async () => ({}));
    app.get("/card-declared", { config: { access: { card: "view", from: () => ({ environments: [] }) } } }, async () => ({}));
    expect(() => app.get("/forgotten", async () => ({}))).toThrow(/GET \/forgotten declares no access/);
    await app.close();
  });

  it("refuses a body that does not match the route's schema with field errors", async () => {
    const { token } = await t.signIn(DEMO.users.owner.email);
    const answer = await t.call("POST", "/api/user-theme", { token, body: { theme: "neon" } });
    expect(answer.status).toBe(422);
    expect(answer.body.errors.theme).toEqual(["Tema inválido."]);
  });

  it.each([
    ["a company member", DEMO.users.member.email, 200],
    ["someone of no company", DEMO.users.unverified.email, 403],
  ])("company routes need the membership: %s", async (_who, email, status) => {
    const { token } = await t.signIn(email);
    const answer = await t.call("GET", "/api/enterprise/preferences", { token, headers: { "X-Enterprise-Id": DEMO.enterprise.uuid } });
    expect(answer.status).toBe(status);
  });

  it("owner-only routes refuse a manager", async () => {
    const { token } = await t.signIn(DEMO.users.manager.email);
    const id = (await t.signIn(DEMO.users.owner.email)).body.user.current_enterprise;
    expect((await t.call("DELETE", `/api/enterprise/${id}`, { token })).status).toBe(403);
  });
});

describe("environment rights", () => {
  const db = () => t.server.services.db;
  const scope = { "X-Enterprise-Id": DEMO.enterprise.uuid };

  /** The marketing board: its id, one card link and one column; `memberRow` sets the member's row (null = none). */
  function marketing(permission: "public" | "private", memberRow: string | null) {
    const env = db().prepare("SELECT id, enterprise_id FROM environments WHERE uuid = ?").get(DEMO.environments.marketing.uuid) as {
      id: number;
      enterprise_id: number;
    };
    const memberId = db().prepare("SELECT id FROM users WHERE email = ?").pluck().get(DEMO.users.member.email) as number;
    db().prepare("UPDATE environments SET permission = ? WHERE id = ?").run(permission, env.id);
    db().prepare("DELETE FROM environment_members WHERE environment_id = ? AND user_id = ?").run(env.id, memberId);
    if (memberRow) {
      db().prepare("INSERT INTO environment_members (environment_id, user_id, role_environment) VALUES (?, ?, ?)").run(env.id, memberId, memberRow);
    }
    const pivot = db().prepare("SELECT * FROM card_pivots WHERE environment_id = ? ORDER BY id LIMIT 1").get(env.id) as {
      id: number;
      card_id: number;
      pipeline_id: number;
    };
    return { env, pivot, memberId };
  }

  async function writes(token: string, f: ReturnType<typeof marketing>) {
    const card = await t.call("PUT", `/api/card/${f.pivot.card_id}`, { token, headers: scope, body: { title: "Novo título" } });
    const column = await t.call("PUT", `/api/pipeline/${f.pivot.pipeline_id}`, { token, headers: scope, body: { name: "Coluna" } });
    const order = await t.call("PUT", "/api/card/order", {
      token,
      headers: scope,
      body: { card_pivots_id: f.pivot.id, pipeline_id: f.pivot.pipeline_id, to_position: 0 },
    });
    return [card.status, column.status, order.status];
  }

  async function channel(token: string, f: ReturnType<typeof marketing>) {
    const name = `private-dev.enterprise.${f.env.enterprise_id}.environment.${f.env.id}`;
    return (await t.call("POST", "/api/broadcasting/auth", { token, body: { socket_id: "1.2", channel_name: name } })).status;
  }

  it.each([
    // permission, the member's row, card/column/order writes, push channel
    ["private", null, [404, 404, 404], 403],
    ["private", "view", [403, 403, 403], 200],
    ["private", "comment", [403, 403, 403], 200],
    ["private", "edit", [200, 200, 200], 200],
    ["public", null, [200, 200, 200], 200],
    ["public", "view", [403, 403, 403], 200],
  ] as const)("a %s environment with the member's row %s", async (permission, row, writeStatuses, channelStatus) => {
    const f = marketing(permission, row);
    const { token } = await t.signIn(DEMO.users.member.email);
    expect(await writes(token, f)).toEqual(writeStatuses);
    expect(await channel(token, f)).toBe(channelStatus);
  });

  it("a private environment's changes do not reach a company member outside it through /sync", async () => {
    const f = marketing("private", null);
    const { token } = await t.signIn(DEMO.users.member.email);
    const owner = (await t.signIn(DEMO.users.owner.email)).token;
    const start = (await t.call("GET", "/api/sync?seq=0", { token, headers: scope })).body.data.seq as number;
    expect((await t.call("PUT", `/api/card/${f.pivot.card_id}`, { token: owner, headers: scope, body: { title: "Segredo" } })).status).toBe(200);
    const sync = await t.call("GET", `/api/sync?seq=${start}`, { token, headers: scope });
    expect(sync.body.data.resources.cards.upserted).toEqual([]);
  });
});

describe("card rights", () => {
  it("need the company of the request, and a membership of it", async () => {
    const owner = (await t.signIn(DEMO.users.owner.email)).token;
    const outsider = (await t.signIn(DEMO.users.unverified.email)).token;
    const path = `/api/card/${DEMO.privateTask.uuid}`;
    expect((await t.call("GET", path, { token: owner })).status).toBe(400);
    expect((await t.call("GET", path, { token: owner, headers: { "X-Enterprise-Id": "nope" } })).status).toBe(400);
    expect((await t.call("GET", path, { token: outsider, headers: { "X-Enterprise-Id": DEMO.enterprise.uuid } })).status).toBe(403);
    expect((await t.call("GET", path, { token: owner, headers: { "X-Enterprise-Id": DEMO.enterprise.uuid } })).status).toBe(200);
  });
});
