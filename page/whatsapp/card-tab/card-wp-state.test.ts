import { describe, expect, it } from "vitest";
import type { WpThreadPage } from "../api/wp-records";
import { cardWpState, showsNoReplyWarning } from "./card-wp-state";

const page = (data: Partial<WpThreadPage["data"]> | null) => ({ data: data === null ? { messages: [], missing: true } : { messages: [], ...data } }) as WpThreadPage;

describe("the card's WhatsApp state", () => {
  it.each([
    ["a pushed status wins over the page", { card_id: 1, status: "invalid" }, page({ contact: { id: "ct_1" } }), true, "invalid"],
    ["nothing is known before the page", null, undefined, false, null],
    ["a page without data: no phone", null, page(null), true, "no_number"],
    ["a conversation", null, page({ conversation_id: 4 }), true, "valid"],
    ["a contact without a conversation", null, page({ contact: { id: "ct_1" } }), true, "first_message"],
    ["a phone waiting for its first message", null, page({ contact: null }), true, null],
    ["an unknown pushed word falls back to the page", { card_id: 1, status: "weird" }, page({ conversation_id: 4 }), true, "valid"],
  ] as const)("%s", (_name, pushed, first, loaded, expected) => {
    expect(cardWpState(pushed, first, loaded)).toBe(expected);
  });

  it.each([
    [["me", "me", "me"], false, true],
    [["me", "client", "me"], false, false],
    [["me"], true, false],
    [[], false, false],
  ] as const)("warns of no reply for %j with older pages %s: %s", (sides, older, shown) => {
    expect(showsNoReplyWarning("valid", true, older, sides)).toBe(shown);
  });
});
