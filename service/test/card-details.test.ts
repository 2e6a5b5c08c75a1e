import { describe, expect, it } from "vitest";
import { DEMO, useTestServer, companyHeaders as scope } from "./support.js";

const t = useTestServer();

describe("task details", () => {
  it("carry the field settings of the card's environment", async () => {
    const { token } = await t.signIn(DEMO.users.owner.email);
    const env = DEMO.environments.product.uuid;
    const put = await t.call("PUT", `/api/environment/${env}/field-visibility`, { token, headers: scope, body: { field: "email", view_option: "CARD", level: 1 } });
    expect(put.status).toBe(200);
    const uuid = (t.server.services.db.prepare("SELECT c.uuid FROM cards c JOIN card_pivots p ON p.card_id = c.id JOIN environments e ON e.id = p.environment_id WHERE e.uuid = ? LIMIT 1").pluck().get(env)) as string;
    const details = await t.call("GET", `/api/card/${uuid}`, { token, headers: scope });
    expect(details.status).toBe(200);
    expect(details.body.environment.fields_by_level["1"].native_fields).toContainEqual(expect.objectContaining({ key: "email", view_option: "CARD" }));
  });
});
