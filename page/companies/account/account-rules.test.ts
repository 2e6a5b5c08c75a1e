import { describe, expect, it } from "vitest";
import { isWrongCurrentPassword, parseDeletionCheck } from "./account-api";
import { meetsProfilePasswordRule, passwordFormErrors } from "./password-rules";
import { profileTabOf } from "./profile-tabs";

describe("profile tab of the address", () => {
  it.each([
    ["preferencias", "notifications"],
    ["seguranca", "security"],
    ["idioma", "language"],
    ["danger_zone", "danger_zone"],
    ["foo", "information"],
    [null, "information"],
  ])("%s shows %s", (value, tab) => expect(profileTabOf(value)).toBe(tab));
});

describe("the profile's password rule", () => {
  it.each([
    ["abcdefg1", false],
    ["Abcdefg!", true],
    ["ABCDEFG!", false],
    ["Abc!", false],
    ["Abcdefgh", false],
  ])("%s → %s", (password, ok) => expect(meetsProfilePasswordRule(password)).toBe(ok));

  it("asks for the current password only when the account has one", () => {
    const form = { current: "", next: "Abcdefg!", confirm: "Abcdefg!" };
    expect(passwordFormErrors(form, true)).toEqual({ current: "current_required" });
    expect(passwordFormErrors(form, false)).toEqual({});
    expect(passwordFormErrors({ ...form, confirm: "Abcdefg?" }, false)).toEqual({ confirm: "mismatch" });
  });

  it("tells the wrong-password answer from other failures", () => {
    expect(isWrongCurrentPassword({ status: 403, error: "invalid_current_password" })).toBe(true);
    expect(isWrongCurrentPassword({ status: 500, message: "Network Error" })).toBe(false);
    expect(isWrongCurrentPassword({ status: 422, error: "A senha deve ter…" })).toBe(false);
  });
});

describe("deletion check", () => {
  it("puts blocking companies first and finds the logo in the first present field", () => {
    const check = parseDeletionCheck({
      data: {
        allowed: false,
        pendencies: [
          { id: 1, name: "A", blocking: false, message: "ok", eligible_users: [], logo: "a.png" },
          { id: 2, name: "B", blocking: true, message: "transfer", eligible_users: [{ id: 9, name: "N", email: "n@x" }], photo: "b.png" },
        ],
      },
    });
    expect(check.pendencies.map((p) => [p.id, p.logo])).toEqual([
      [2, "b.png"],
      [1, "a.png"],
    ]);
  });
});
