import { describe, expect, it } from "vitest";
import type { ChatSummary } from "../api/chat-records";
import { arrangeOver, dropOutcome, orderSection, sectionsOf, unreadBadge, withSectionOrder, type Arrangement } from "./sidebar-order";

const chat = (id: string, fields: Partial<ChatSummary> = {}): ChatSummary => ({ id, kind: "channel", name: id, ...fields });
const at = (iso: string) => ({ last_message: { id: "m", content: { text: "", medias: [] }, reactions: {}, sent_at: iso } }) as Partial<ChatSummary>;
const empty = (): Arrangement => ({ favorites: [], directs: [], environments: [], channel: [], connections: [] });

describe("section order", () => {
  it("lists by newest last message without a stored order, a chat without one last", () => {
    const chats = [chat("a", at("2026-01-01T10:00:00Z")), chat("b"), chat("c", at("2026-01-02T10:00:00Z"))];
    expect(orderSection(chats, undefined).map((c) => c.id)).toEqual(["c", "a", "b"]);
    expect(orderSection(chats, {}).map((c) => c.id)).toEqual(["c", "a", "b"]);
  });

  it("puts a chat the stored order does not know after the placed ones", () => {
    expect(orderSection([chat("c"), chat("b"), chat("a")], { a: 0, b: 1 }).map((c) => c.id)).toEqual(["a", "b", "c"]);
  });

  it("groups favourites, directs, environments, channels and connections", () => {
    const sections = sectionsOf(
      {
        f: chat("f", { kind: "direct", is_favorite: true }),
        d: chat("d", { kind: "direct" }),
        e: chat("e", { kind: "environment" }),
        g: chat("g", { kind: "enterprise" }),
        x: chat("x", { is_shared: true, enterprises: [{}] }),
        other: chat("other", { kind: "connect" }),
      },
      null,
    );
    expect(Object.fromEntries(Object.entries(sections).map(([id, list]) => [id, list.map((c) => c.id)]))).toEqual({
      favorites: ["f"],
      directs: ["d"],
      environments: ["e"],
      channel: ["g"],
      connections: ["x"],
    });
  });

  it("saves a section's order without repeats and keeps the other sections", () => {
    expect(withSectionOrder({ sort: { directs: { d: 0 } } }, "favorites", ["a", "b", "a"])).toEqual({ sort: { directs: { d: 0 }, favorites: { a: 0, b: 1 } } });
  });
});

describe("dragging", () => {
  const direct = chat("d1", { kind: "direct" });

  it("does nothing over a row of a section the chat may not go to", () => {
    const start = { ...empty(), directs: ["d1", "d2"], channel: ["c1"] };
    expect(arrangeOver(start, direct, { section: "channel", rowId: "c1", before: true })).toBe(start);
  });

  it("moves a direct chat into the favourites over a favourite row, and the drop makes it a favourite", () => {
    const start = { ...empty(), favorites: ["f1"], directs: ["d1", "d2"] };
    const moved = arrangeOver(start, direct, { section: "favorites", rowId: "f1", before: false });
    expect(moved.favorites).toEqual(["f1", "d1"]);
    expect(moved.directs).toEqual(["d2"]);
    expect(dropOutcome(moved, direct, "f1")).toEqual({ section: "favorites", ids: ["d1", "f1"], favorite: true });
    expect(dropOutcome(moved, direct, null)).toEqual({ section: "favorites", ids: ["f1", "d1"], favorite: true });
  });

  it("takes the favourite flag off a favourite dropped into its own section", () => {
    const favourite = chat("d1", { kind: "direct", is_favorite: true });
    const moved = arrangeOver({ ...empty(), favorites: ["d1"], directs: ["d2"] }, favourite, { section: "directs", rowId: "d2", before: true });
    expect(dropOutcome(moved, favourite, null)).toEqual({ section: "directs", ids: ["d1", "d2"], favorite: false });
  });

  it("reorders within a section without touching the flag", () => {
    expect(dropOutcome({ ...empty(), directs: ["d1", "d2", "d3"] }, direct, "d3")).toEqual({ section: "directs", ids: ["d2", "d3", "d1"] });
  });
});

describe("unread badge", () => {
  it.each([
    [150, false, false, "99+"],
    [150, true, false, "9+"],
    [7, true, false, "7"],
    [150, false, true, null],
    [0, false, false, null],
  ])("%i unread (collapsed %s, active %s) shows %s", (count, collapsed, active, shown) => {
    expect(unreadBadge(count, collapsed, active)).toBe(shown);
  });
});
