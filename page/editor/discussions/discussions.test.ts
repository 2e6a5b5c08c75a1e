import { describe, expect, it } from "vitest";
import { commentAge, commentAgeText } from "./comment-age";
import type { Thread, ThreadComment } from "./discussion-records";
import { addThread, appendReply, awaitsServiceId, confirmFirstComment, editComment, hasText, removeComment, resolveThread, threadsToShow } from "./thread-rules";

const now = new Date(2026, 4, 20, 12, 0, 0);
const ago = (ms: number) => new Date(now.getTime() - ms);
const MIN = 60_000;
const HOUR = 60 * MIN;
const DAY = 24 * HOUR;

describe("comment ages", () => {
  it.each([
    [0, "0min"],
    [59 * 1000, "0min"],
    [MIN, "1min"],
    [59 * MIN + 59_000, "59min"],
    [HOUR, "1h"],
    [23 * HOUR + 59 * MIN, "23h"],
    [DAY, "1d"],
    [2 * DAY - 1, "1d"],
    [2 * DAY, "18/05/2026"],
    [400 * DAY, "15/04/2025"],
    // a clock a little behind the service's: no negative ages
    [-5 * MIN, "0min"],
  ])("%i ms ago reads %s", (elapsed, text) => {
    const fill = (_key: string, fallback: string, options: { count: number }) => fallback.replace("{{count}}", String(options.count));
    expect(commentAgeText(ago(elapsed), now, fill)).toBe(text);
  });

  it("asks for the unit's own key with the whole count", () => {
    const asked: string[] = [];
    commentAgeText(ago(3 * HOUR + 20 * MIN), now, (key, _fallback, { count }) => (asked.push(`${key}:${count}`), ""));
    expect(asked).toEqual(["editor_comment_age_hours:3"]);
    expect(commentAge(ago(5 * DAY), now)).toEqual({ unit: "date", text: "15/05/2026" });
  });
});

const doc = (text: string) => [{ type: "p", children: [{ text }] }];
const comment = (id: string, discussionId: string, extra: Partial<ThreadComment> = {}): ThreadComment => ({ id, discussionId, createdAt: now, isEdited: false, userId: "1", contentRich: doc(id), ...extra });
const thread = (id: string, comments: string[], minutesAgo = 0, extra: Partial<Thread> = {}): Thread => ({ id, createdAt: ago(minutesAgo * MIN), isResolved: false, userId: "1", comments: comments.map((c) => comment(c, id)), ...extra });

describe("thread rules", () => {
  it("a reply goes to the end of its thread, and the thread to the end of the list", () => {
    const next = appendReply([thread("a", ["a1"]), thread("b", ["b1"])], "a", comment("a2", "a"));
    expect(next.map((t) => [t.id, t.comments.map((c) => c.id)])).toEqual([
      ["b", ["b1"]],
      ["a", ["a1", "a2"]],
    ]);
    expect(appendReply([thread("a", ["a1"])], "missing", comment("x", "missing"))).toHaveLength(1);
  });

  it("deleting a thread's only comment deletes the thread; one of two deletes just that comment", () => {
    const list = [thread("a", ["a1", "a2"]), thread("b", ["b1"])];
    expect(removeComment(list, "a2")).toMatchObject({ kind: "comment", threads: [{ id: "a", comments: [{ id: "a1" }] }, { id: "b" }] });
    expect(removeComment(list, "b1")).toMatchObject({ kind: "thread", discussionId: "b", threads: [{ id: "a" }] });
    expect(removeComment(list, "zz")).toEqual({ kind: "none", threads: list });
  });

  it("shows the open threads marked in a block, oldest first", () => {
    const list = [thread("new", ["n"], 1), thread("old", ["o"], 30), thread("done", ["d"], 60, { isResolved: true }), thread("elsewhere", ["e"], 90)];
    expect(threadsToShow(list, ["new", "old", "done", "gone"]).map((t) => t.id)).toEqual(["old", "new"]);
    expect(threadsToShow(resolveThread(list, "old"), ["new", "old"]).map((t) => t.id)).toEqual(["new"]);
  });

  it("a new thread's first comment waits for the service's id, and only then may change", () => {
    const opened = addThread([], { ...thread("a", []), comments: [comment("local", "a", { unconfirmed: true })] });
    expect(awaitsServiceId(opened[0]!.comments[0]!)).toBe(true);
    const confirmed = confirmFirstComment(opened, "a", "fromService");
    expect(confirmed[0]!.comments[0]).toMatchObject({ id: "fromService" });
    expect(awaitsServiceId(confirmed[0]!.comments[0]!)).toBe(false);
    // no answer id: still waiting
    expect(awaitsServiceId(confirmFirstComment(opened, "a", undefined)[0]!.comments[0]!)).toBe(true);
    expect(awaitsServiceId(comment("", "a"))).toBe(true);
  });

  it("an edit marks the comment edited with its time", () => {
    const [edited] = editComment([thread("a", ["a1"])], "a1", doc("novo"), now);
    expect(edited!.comments[0]).toMatchObject({ isEdited: true, updatedAt: now, contentRich: doc("novo") });
  });

  it.each([
    [doc(""), false],
    [doc("   \n "), false],
    [[{ type: "p", children: [{ text: " " }, { text: "x", bold: true }] }], true],
    [[{ type: "p", children: [{ type: "a", url: "u", children: [{ text: "link" }] }] }], true],
  ])("text %j counts as written: %s", (document, expected) => {
    expect(hasText(document as never)).toBe(expected);
  });
});
