import { describe, expect, it } from "vitest";
import { DEMO, useTestServer } from "./support.js";

const t = useTestServer({ reset: false });

async function resetCode(email: string): Promise<string> {
  await t.call("POST", "/api/auth/reset-password", { body: { email, lang: "pt-BR" } });
  const mail = (await t.mailbox(email)).find((m) => m.kind === "password_reset");
  return mail.code as string;
}

describe("one password rule on every path that sets one", () => {
  it.each([
    ["seven characters", "abcde12"],
    ["letters only", "abcdefgh"],
    ["digits only", "12345678"],
  ])("sign-up and reset both refuse %s", async (_what, password) => {
    const signUp = await t.call("POST", "/api/user", {
      body: { name: "Pessoa", email: `weak.${password}@e2e.vorn.test`, phone: "+5511999999999", password },
    });
    expect(signUp.status).toBe(422);
    expect(signUp.body.error.fields).toContainEqual({ field: "password", error: expect.any(String) });

    const code = await resetCode(DEMO.users.member.email);
    const change = await t.call("POST", "/api/auth/change-password", { body: { token_reset_password: code, password } });
    expect(change.status).toBe(422);
    // A refused password leaves the code usable.
    const valid = await t.call("POST", "/api/auth/reset-password/validate", { body: { token_reset_password: code } });
    expect(valid.status).toBe(200);
  });

  it("accepts a password with eight characters, a letter and a digit, and the code only once", async () => {
    const code = await resetCode(DEMO.users.manager.email);
    const change = await t.call("POST", "/api/auth/change-password", { body: { token_reset_password: code, password: "Nova1234" } });
    expect(change.status).toBe(200);
    const again = await t.call("POST", "/api/auth/change-password", { body: { token_reset_password: code, password: "Outra1234" } });
    expect(again.status).toBe(404);
    expect((await t.call("POST", "/api/auth", { body: { email: DEMO.users.manager.email, password: "Nova1234" } })).status).toBe(200);
  });
});
