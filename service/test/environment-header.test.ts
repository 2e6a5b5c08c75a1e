import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { DEMO, startTestServer, type TestServer } from "./support.js";

let t: TestServer;
const scope = { "X-Enterprise-Id": DEMO.enterprise.uuid };
const tokens: Record<"owner" | "manager" | "member", string> = { owner: "", manager: "", member: "" };

beforeAll(async () => {
  t = await startTestServer();
});
beforeEach(async () => {
  await t.call("POST", "/api/__test/reset");
  for (const who of ["owner", "manager", "member"] as const) tokens[who] = (await t.signIn(DEMO.users[who].email)).token;
});
afterAll(() => t.stop());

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

  it("needs a signed-in caller", async () => {
    const answer = await t.call("GET", `/api/view-pipeline-user/${envId(DEMO.environments.product.uuid)}/environment`, { headers: scope });
    expect(answer.status).toBe(401);
  });
});
