import { describe, expect, it } from "vitest";
import { buildSupportWidgetContext, type SupportContextInput } from "./support-context";

const user = { name: "Marina Gerente", email: "manager@demo.vorn.test", profile_picture: "https://cdn.test/m.png", token: "secret" };
const signedIn: SupportContextInput = { signedIn: true, user, sessionRole: { role_name: "manager" }, company: { name: "Demo", role: "manager" }, desktop: false };

describe("the support chat's context", () => {
  it.each([
    ["signed in, in a company", signedIn, { name: "Marina Gerente", email: "manager@demo.vorn.test", profile_picture: "https://cdn.test/m.png", enterprise: "Demo", role: "manager", autenticated: true, device: "web" }],
    ["a company without its role takes the session's role name", { ...signedIn, company: { name: "Demo Filial" } }, { enterprise: "Demo Filial", role: "manager" }],
    ["a session role given as text", { ...signedIn, company: { name: "Demo", role: null }, sessionRole: "owner" }, { role: "owner" }],
    ["signed in, no company yet", { ...signedIn, company: null, sessionRole: null }, { enterprise: null, role: null, autenticated: true }],
    ["inside the desktop shell", { ...signedIn, desktop: true }, { device: "desktop" }],
    [
      "signed out, whatever is left over",
      { ...signedIn, signedIn: false },
      { name: null, email: null, profile_picture: null, enterprise: null, role: null, autenticated: false, source: "vorn", device: "web" },
    ],
  ] as const)("%s", (_, input, expected) => {
    const context = buildSupportWidgetContext(input);
    expect(context).toMatchObject({ source: "vorn", ...expected });
  });

  it("carries exactly its eight fields, never a credential", () => {
    const context = buildSupportWidgetContext(signedIn);
    expect(Object.keys(context).sort()).toEqual(["autenticated", "device", "email", "enterprise", "name", "profile_picture", "role", "source"]);
    expect(JSON.stringify(context)).not.toContain("secret");
  });
});
