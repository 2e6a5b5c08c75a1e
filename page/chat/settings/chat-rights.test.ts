import { describe, expect, it } from "vitest";
import type { ChatDetail } from "../api/chat-records";
import { isNameDirty } from "./useChatNameEditor";
import { contextWord, hasFullAccess, leaveRules } from "./chat-rights";

const person = (id: number, role: "owner" | "admin" | "member") => ({ user: { id, name: `P${id}` }, role });
const detail = (kind: ChatDetail["kind"], participants: ReturnType<typeof person>[], extra: Partial<ChatDetail> = {}) =>
  ({ id: "1", kind, name: "canal", participants, settings: { visibility: "public", only_admins_can_post: false }, ...extra }) as ChatDetail;

describe("full access", () => {
  it.each([
    ["a channel owner", detail("channel", [person(1, "owner")]), true],
    ["a channel admin", detail("channel", [person(1, "admin")]), true],
    ["a channel member", detail("channel", [person(1, "member")]), false],
    ["someone outside the channel", detail("channel", [person(2, "owner")]), false],
    ["a direct chat's person", detail("direct", [person(1, "owner")]), false],
    ["an environment chat's owner row without the environment's ownership", detail("environment", [person(1, "owner")], { can_manage: false }), false],
    ["the environment's owner", detail("environment", [person(1, "member")], { can_manage: true }), true],
  ])("%s: %s", (_, chat, expected) => expect(hasFullAccess(chat, 1)).toBe(expected));
});

describe("leaving", () => {
  it.each([
    ["the last person of a channel deletes it", detail("channel", [person(1, "owner")]), true],
    ["one of two leaves it", detail("channel", [person(1, "owner"), person(2, "member")]), false],
    ["an entry without a person does not count", detail("channel", [person(1, "owner"), { role: "member" } as never]), true],
  ])("%s", (_, chat, willDelete) => expect(leaveRules(chat)).toEqual({ willDelete, blocked: false }));

  it.each([
    ["environment", "ambiente"],
    ["channel", "canal"],
    ["enterprise", "chat"],
  ] as const)("calls a %s chat %s", (kind, word) => expect(contextWord(kind)).toBe(word));
});

describe("names", () => {
  it.each([
    ["the same name after trimming", "  canal ", false],
    ["only spaces", "   ", false],
    ["a new name", "novo", true],
  ])("%s is dirty: %s", (_, typed, dirty) => expect(isNameDirty({ name: "canal" }, typed)).toBe(dirty));
});
