import { describe, expect, it } from "vitest";
import { activationDigits } from "./code-input";
import { secondsLeft } from "./resend-cooldown";
import { mergeUser } from "./verification-api";
import { RESET_CODE_LENGTH } from "../recovery/CodeSlots";
import { codeErrorKind, remainingTimeText } from "../recovery/recovery-texts";
import type { TFunction } from "i18next";

describe("code lengths", () => {
  it.each([
    ["123456", "123456"],
    ["123-456", "123456"],
    ["12 34 56", "123456"],
    ["1234567", "123456"],
    ["12a3", "123"],
  ])("the activation field keeps %j as %j", (typed, kept) => expect(activationDigits(typed)).toBe(kept));

  it("reset and recovery codes have six characters", () => expect(RESET_CODE_LENGTH).toBe(6));
});

describe("resend cooldown", () => {
  it.each([
    [30_000, 30],
    [29_001, 30],
    [1, 1],
    [0, 0],
    [-5_000, 0],
  ])("%i ms left shows %i s", (left, seconds) => expect(secondsLeft(1_000_000 + left, 1_000_000)).toBe(seconds));
});

describe("merged user", () => {
  it("takes the returned record but keeps the context's presence", () => {
    const current = { id: 1, name: "A", email: "a@x.test", email_verified_at: null, status: "online" };
    const returned = { id: 1, name: "A", email: "a@x.test", email_verified_at: "2026-01-01 10:00:00", status: "offline" };
    expect(mergeUser(current, returned)).toMatchObject({ email_verified_at: "2026-01-01 10:00:00", status: "online" });
  });
});

describe("recovery texts", () => {
  const t = ((_key: string, fallback: string, options?: { days?: number }) => fallback.replace("{{days}}", String(options?.days))) as unknown as TFunction;
  it.each([
    ["Você tem 5 dias", "Sua conta está em processo de exclusão, você tem 5 dias para recuperá-la."],
    ["restam 2.5 dias", "Sua conta está em processo de exclusão, você tem 2 dias para recuperá-la."],
    ["resta 1 dia", "Sua conta está em processo de exclusão, você tem 1 dia para recuperá-la."],
    ["0 dias", "Sua conta está em processo de exclusão, você tem 1 dia para recuperá-la."],
    ["sem prazo", "sem prazo"],
  ])("%j → %j", (message, text) => expect(remainingTimeText(message, t)).toBe(text));

  it.each([
    [410, 404, "expired"],
    [404, 404, "invalid"],
    [500, 404, "generic"],
    [403, 403, "invalid"],
    [400, 403, "generic"],
    [422, null, "invalid"],
  ])("status %i with invalid status %s → %s", (status, invalidStatus, kind) => expect(codeErrorKind(status, invalidStatus)).toBe(kind));
});
