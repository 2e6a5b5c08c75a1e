import { describe, expect, it } from "vitest";
import { settingsAccess, type AccessInput } from "./settings-access";

const owner = { known: true, isMember: false };
const member = { known: true, isMember: true };
const none = { known: false, isMember: false };
const base: AccessInput = { companyKnown: true, online: true, role: owner, refetched: false, failure: null };

describe("settings access", () => {
  it.each<[string, Partial<AccessInput>, string]>([
    ["online, stored owner, answer not in yet", {}, "checking"],
    ["online, answer says owner", { refetched: true }, "allowed"],
    ["online, answer says member", { refetched: true, role: member }, "denied"],
    ["online, stored member, answer not in yet", { role: member }, "checking"],
    ["company still loading", { companyKnown: false }, "checking"],
    ["offline, stored owner", { online: false }, "allowed"],
    ["offline, stored member", { online: false, role: member }, "denied"],
    ["offline, no stored role", { online: false, role: none }, "offline"],
    ["offline before the company is known", { online: false, companyKnown: false }, "offline"],
    ["no answer came, stored owner", { failure: { status: undefined } }, "allowed"],
    ["no answer came, nothing stored", { failure: { status: undefined }, role: none }, "unavailable"],
    ["the service refuses the role", { failure: { status: 403 }, role: none }, "denied"],
  ])("%s", (_name, change, expected) => {
    expect(settingsAccess({ ...base, ...change })).toBe(expected);
  });
});
