import { describe, expect, it } from "vitest";
import { buildSupportWidgetContext, type SupportWidgetInputs } from "./support-widget-context";

const user = { name: "Maria Gerente", email: "manager@demo.vorn.test", profile_picture: "https://cdn.test/m.png" };
const signedIn: SupportWidgetInputs = {
  user,
  sessionRole: "member",
  isAuthenticated: true,
  enterprise: { name: "Demo", role: "manager" },
  desktop: false,
};
const signedOut = { name: null, email: null, profile_picture: null, enterprise: null, role: null, autenticated: false, source: "vorn" };

describe("buildSupportWidgetContext", () => {
  it.each<[string, Partial<SupportWidgetInputs>, Record<string, unknown>]>([
    [
      "signed in: the user, the company and its role",
      {},
      { name: "Maria Gerente", email: "manager@demo.vorn.test", profile_picture: "https://cdn.test/m.png", enterprise: "Demo", role: "manager", autenticated: true, source: "vorn", device: "web" },
    ],
    ["a company without role: the session's role name", { enterprise: { name: "Demo" } }, { enterprise: "Demo", role: "member" }],
    ["a session role record: its name", { enterprise: { name: "Demo", role: null }, sessionRole: { name: "owner", role_name: "x" } }, { role: "owner" }],
    ["a session role record without name: its role_name", { enterprise: null, sessionRole: { role_name: "manager" } }, { enterprise: null, role: "manager" }],
    ["no role anywhere: null", { enterprise: { name: "Demo", role: "" }, sessionRole: null }, { role: null }],
    ["no picture: null", { user: { ...user, profile_picture: undefined } }, { profile_picture: null }],
    ["signed out", { user: null, sessionRole: null, isAuthenticated: false, enterprise: null }, { ...signedOut, device: "web" }],
    ["signed out with the company still current: nothing of it", { isAuthenticated: false }, { ...signedOut, device: "web" }],
    ["signed out on the desktop", { user: null, isAuthenticated: false, desktop: true }, { ...signedOut, device: "desktop" }],
    ["signed in on the desktop", { desktop: true }, { device: "desktop", autenticated: true }],
  ])("%s", (_name, change, expected) => {
    const context = buildSupportWidgetContext({ ...signedIn, ...change });
    expect(context).toMatchObject(expected);
    expect(Object.keys(context).sort()).toEqual(["autenticated", "device", "email", "enterprise", "name", "profile_picture", "role", "source"]);
  });

  it("carries no credential of the session", () => {
    const context = buildSupportWidgetContext({ ...signedIn, user: { ...user, token: "secret-token" } as SupportWidgetInputs["user"] });
    expect(JSON.stringify(context)).not.toContain("secret-token");
  });
});
