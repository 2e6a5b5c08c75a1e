import { describe, expect, it } from "vitest";
import { invitationOfRedirect } from "./invitation-redirect";

const UUID = "6a7b8c9d-0002-4e00-8e00-000000000002";

describe("the invitation a sign-in redirect leads back to", () => {
  it.each([
    [`/connection-invite/${UUID}`, UUID],
    [`/connection-invite/${UUID}?x=1`, UUID],
    ["/connection-invite/..%2F..%2Fadmin", null],
    [`//evil.test/connection-invite/${UUID}`, null],
    [`/c/${UUID}/settings`, null],
    [null, null],
  ])("%s gives %s", (redirect, expected) => {
    expect(invitationOfRedirect(redirect)).toBe(expected);
  });
});
