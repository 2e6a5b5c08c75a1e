import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { DEMO, startTestServer, type TestServer } from "./support.js";

let t: TestServer;
beforeAll(async () => {
  t = await startTestServer();
});
beforeEach(async () => {
  await t.call("POST", "/api/__test/reset");
});
afterAll(() => t.stop());

const headers = { "X-Enterprise-Id": DEMO.enterprise.uuid };

describe("task details layout per page family", () => {
  it.each([
    ["{card_painel_size: mode} per family", { chats_style: { card_painel_size: "modal" }, my_tasks_style: { card_painel_size: "full" } }],
    ["the bare mode per family", { chats_style: "modal", my_tasks_style: "full" }],
  ])("stores %s and reads it back for that user only", async (_, body) => {
    const { token } = await t.signIn(DEMO.users.manager.email);
    expect((await t.call("PUT", "/api/enterprise/preferences", { token, headers, body })).status).toBe(200);
    const mine = await t.call("GET", "/api/enterprise/preferences", { token, headers });
    expect(mine.body.data).toMatchObject({ chats_style: "modal", my_tasks_style: "full", my_notes_style: "sidebar" });
    const other = await t.signIn(DEMO.users.member.email);
    const theirs = await t.call("GET", "/api/enterprise/preferences", { token: other.token, headers });
    expect(theirs.body.data).toMatchObject({ chats_style: "sidebar", my_tasks_style: "sidebar" });
  });
});
