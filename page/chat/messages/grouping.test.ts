import { describe, expect, it } from "vitest";
import type { ChatMessage } from "../api/chat-records";
import { groupMessages, startsDay } from "./grouping";
import { isDue } from "./message-cache";

const at = (id: string, sent_at: string, extra: Partial<ChatMessage> = {}): ChatMessage => ({
  id,
  content: { text: id, medias: [] },
  author: { id: 1, name: "Ana" },
  sent_at,
  reactions: {},
  ...extra,
});
const ids = (groups: ReturnType<typeof groupMessages>) => groups.map((group) => group.messages.map((m) => m.id));

describe("grouping and days", () => {
  it.each([
    ["within five minutes of the group's first message", [at("a", "2026-03-02 10:00:00"), at("b", "2026-03-02 10:04:00"), at("c", "2026-03-02 10:05:00")], null, [["a", "b", "c"]]],
    ["five minutes and a second after the first, even seconds after the previous", [at("a", "2026-03-02 10:00:00"), at("b", "2026-03-02 10:04:59"), at("c", "2026-03-02 10:05:01")], null, [["a", "b"], ["c"]]],
    ["a system message between two of one author", [at("a", "2026-03-02 10:00:00"), at("s", "2026-03-02 10:00:10", { system: { kind: "member_added" } }), at("b", "2026-03-02 10:00:20")], null, [["a"], ["s"], ["b"]]],
    ["a webhook post reads as an ordinary message", [at("a", "2026-03-02 10:00:00", { system: { kind: "webhook", webhook_source: "ci" } }), at("b", "2026-03-02 10:00:20")], null, [["a", "b"]]],
    [
      "a posted bare message, its data in the content, reads as an ordinary message",
      [at("a", "2026-03-02 10:00:00", { system: { kind: "webhook" }, content: { text: "a", medias: [], webhook: { message: "a" } } }), at("b", "2026-03-02 10:00:20")],
      null,
      [["a", "b"]],
    ],
    ["another author", [at("a", "2026-03-02 10:00:00"), at("b", "2026-03-02 10:00:20", { author: { id: 2, name: "Bia" } })], null, [["a"], ["b"]]],
    ["the unread anchor breaks the group", [at("a", "2026-03-02 10:00:00"), at("b", "2026-03-02 10:00:20")], "b", [["a"], ["b"]]],
    ["the unread anchor at position 0 breaks nothing", [at("a", "2026-03-02 10:00:00"), at("b", "2026-03-02 10:00:20")], "a", [["a", "b"]]],
  ])("%s", (_name, messages, anchor, expected) => {
    expect(ids(groupMessages(messages, anchor))).toEqual(expected);
  });

  it("puts 23:58 and 00:01 of the local day into two sections", () => {
    const late = new Date(2026, 2, 2, 23, 58).toISOString();
    const early = new Date(2026, 2, 3, 0, 1).toISOString();
    const groups = groupMessages([at("a", late), at("b", early)], null);
    expect(groups.map((group, index) => [group.id, startsDay(groups, index)])).toEqual([
      ["a", true],
      ["b", true],
    ]);
  });

  it("hides scheduled messages until due; a time without zone is UTC", () => {
    const now = Date.parse("2026-03-02T10:00:00Z");
    expect(isDue(at("a", "", { scheduled_at: "2026-03-02 11:00:00" }), now)).toBe(false);
    expect(isDue(at("a", "", { scheduled_at: "2026-03-02 09:59:00" }), now)).toBe(true);
    expect(isDue(at("a", "", { scheduled_at: "2026-03-02T11:00:00+02:00" }), now)).toBe(true);
    expect(isDue(at("a", "", { schedule_status: "pending" }), now)).toBe(false);
    expect(isDue(at("a", "", { schedule_status: "sent", scheduled_at: "2099-01-01 00:00:00" }), now)).toBe(true);
  });
});
