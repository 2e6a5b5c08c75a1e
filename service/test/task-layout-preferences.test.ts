import { describe, expect, it } from "vitest";
import { DEMO, useTestServer } from "./support.js";

const t = useTestServer();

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

describe("task details layout per environment", () => {
  it("is each member's own choice, read back with the environment", async () => {
    const { token } = await t.signIn(DEMO.users.member.email);
    const scoped = { ...headers, "X-Environment-Id": DEMO.environments.product.uuid };
    const put = await t.call("PUT", "/api/environment/preferences", { token, headers: scoped, body: { body: { card_painel_size: "modal" } } });
    expect(put.status).toBe(200);
    const mine = await t.call("GET", `/api/environment/${DEMO.environments.product.uuid}/uuid`, { token, headers });
    expect(mine.body.environment.user_preferences).toEqual({ card_painel_size: "modal" });
    const other = await t.signIn(DEMO.users.manager.email);
    const theirs = await t.call("GET", `/api/environment/${DEMO.environments.product.uuid}/uuid`, { token: other.token, headers });
    expect(theirs.body.environment.user_preferences).toEqual({});
    const refused = await t.call("PUT", "/api/environment/preferences", { token, headers: scoped, body: { body: { card_painel_size: "huge" } } });
    expect(refused.status).toBe(422);
  });

  it("needs a membership of the environment", async () => {
    const { token } = await t.signIn(DEMO.users.manager.email);
    const scoped = { ...headers, "X-Environment-Id": DEMO.environments.finance.uuid };
    const put = await t.call("PUT", "/api/environment/preferences", { token, headers: scoped, body: { body: { card_painel_size: "full" } } });
    expect(put.status).toBe(404);
  });
});
