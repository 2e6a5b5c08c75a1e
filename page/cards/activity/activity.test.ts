import { describe, expect, it } from "vitest";
import type { CardComment } from "../comments";
import { commentWindow, sendsNotListed } from "./CardCommentThread";
import { commentQuote } from "./CommentItem";
import { tokenizeLine } from "./comment-tokens";
import { liveMentions } from "./MentionField";
import { relativeTime, sortByCreation } from "./relative-time";

describe("tokens of a comment line", () => {
  it.each([
    ["a two-word name over its first word", "Oi @Ana Souza, tudo bem?", ["Ana", "Ana Souza"], [["text", "Oi "], ["mention", "@Ana Souza"], ["text", ", tudo bem?"]]],
    ["an address up to the next blank", "veja https://x.test/a?b=1 depois", [], [["text", "veja "], ["link", "https://x.test/a?b=1"], ["text", " depois"]]],
    ["everyone in any case", "@Todos olhem", [], [["mention", "@Todos"], ["text", " olhem"]]],
    ["an unknown name as text", "@Zé ok", ["Ana"], [["text", "@Zé ok"]]],
    ["markup as text", "<img src=x onerror=alert(1)>", [], [["text", "<img src=x onerror=alert(1)>"]]],
    ["a non-web scheme as text", "javascript:alert(1)", [], [["text", "javascript:alert(1)"]]],
  ])("%s", (_case, line, names, tokens) => {
    expect(tokenizeLine(line, names).map((t) => [t.kind, t.text])).toEqual(tokens);
  });
});

const comment = (id: number, created_at: string): CardComment => ({ id, comment: `c${id}`, mentions: [], attachments: [], created_at });

describe("the comments shown", () => {
  const five = [1, 2, 3, 4, 5].map((i) => comment(i, `2026-12-0${i} 10:00:00`));

  it("shows the newest three at the bottom in oldest-first order, with two hidden", () => {
    const { visible, hidden } = commentWindow(sortByCreation(five, "asc"), "asc", 3, false);
    expect(visible.map((c) => c.id)).toEqual([3, 4, 5]);
    expect(hidden).toBe(2);
  });

  it("shows the first ones in newest-first order, and all when expanded", () => {
    expect(commentWindow(sortByCreation(five, "desc"), "desc", 3, false).visible.map((c) => c.id)).toEqual([5, 4, 3]);
    expect(commentWindow(five, "desc", 3, true)).toMatchObject({ hidden: 0 });
  });

  it("counts the comments not loaded yet among the hidden ones", () => {
    expect(commentWindow(sortByCreation(five, "asc"), "asc", 3, false, 45)).toMatchObject({ hidden: 42 });
    expect(commentWindow(five.slice(0, 2), "asc", 3, false, 45)).toMatchObject({ hidden: 43 });
    // expanded: every loaded one shows; the rest come page by page
    expect(commentWindow(five, "asc", 3, true, 45)).toMatchObject({ hidden: 0 });
  });

  it("orders comments of one second by id, the service's order", () => {
    const same = [comment(8, "2026-12-01 10:00:00"), comment(7, "2026-12-01 10:00:00")];
    expect(sortByCreation(same, "asc").map((c) => c.id)).toEqual([7, 8]);
    expect(sortByCreation(same, "desc").map((c) => c.id)).toEqual([8, 7]);
  });

  it("shows a send once its comment is listed only as the comment", () => {
    const listed = { ...comment(9, "2026-12-01 10:00:00"), uuid: "u-sent" };
    expect(sendsNotListed([{ localId: "u-sent" }, { localId: "u-waiting" }], [listed]).map((p) => p.localId)).toEqual(["u-waiting"]);
  });

  it("sorts a missing time first", () => {
    expect(sortByCreation([comment(1, "2026-12-01 10:00:00"), { ...comment(2, ""), created_at: null }], "asc").map((c) => c.id)).toEqual([2, 1]);
  });

  it("quotes a long comment by its first 50 characters in the delete question", () => {
    expect(commentQuote("x".repeat(90))).toBe(`${"x".repeat(50)}…`);
    expect(commentQuote("curto")).toBe("curto");
  });

  it("keeps the mentions the text still names, each person once", () => {
    const ana = { type: "mention" as const, value: "Ana", user_id: 1, id: "a" };
    const bia = { type: "mention" as const, value: "Bia", user_id: 2, id: "b" };
    expect(liveMentions("oi @Ana", [ana, bia, { ...ana, id: "c" }])).toEqual([ana]);
  });

  it("writes nothing for an unreadable time and drops 'cerca de'", () => {
    expect(relativeTime("ontem", "pt-BR")).toBe("");
    expect(relativeTime(new Date(Date.now() - 2 * 3600_000).toISOString(), "pt-BR")).toBe("há 2 horas");
  });
});
