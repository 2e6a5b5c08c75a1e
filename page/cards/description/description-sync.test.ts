import { describe, expect, it } from "vitest";
import { DescriptionSync } from "./description-sync";

const doc = (text: string) => JSON.stringify([{ type: "p", children: [{ text }] }]);
const EMPTY = doc("");

describe("DescriptionSync", () => {
  it("saves only texts that differ from the baseline, and stores an empty document as the empty text", () => {
    const sync = new DescriptionSync(doc("a"));
    expect(sync.edited(doc("a"))).toBe(false);
    expect(sync.edited(doc("ab"))).toBe(true);
    expect(sync.edited(doc("ab"))).toBe(false);
    expect(sync.beginSave(doc("ab"))).toBe(doc("ab"));
    expect(sync.beginSave(EMPTY)).toBe("");
  });

  it.each([
    ["a copy without the field", undefined, false, "ignore"],
    ["the echo of an own save", doc("mine"), false, "ignore"],
    ["another tab's text while idle", doc("theirs"), false, "replace"],
    ["another tab's text while an edit waits", doc("theirs"), true, "ignore"],
    ["a cleared description while idle", "", false, "replace"],
    ["the empty document while idle", EMPTY, false, "replace"],
    ["the baseline itself", doc("start"), false, "ignore"],
  ] as const)("%s: %s", (_name, text, busy, decision) => {
    const sync = new DescriptionSync(doc("start"));
    sync.edited(doc("mine"));
    sync.beginSave(doc("mine"));
    sync.adopt(doc("start"));
    expect(sync.outside(text, busy)).toBe(decision);
  });

  it("an own write's echo is recognised once; a failed save's text counts as outside again", () => {
    const sync = new DescriptionSync(doc("x"));
    const stored = sync.beginSave(doc("y"));
    sync.failedSave(doc("y"), stored);
    expect(sync.outside(doc("y"), false)).toBe("replace");
    // the same text back after another one replaced it is a change again
    expect(sync.outside(doc("z"), false)).toBe("replace");
    expect(sync.outside(doc("y"), false)).toBe("replace");
  });

  it("an empty outside text over an empty editor changes nothing", () => {
    const sync = new DescriptionSync("");
    sync.adopt(EMPTY);
    expect(sync.outside("", false)).toBe("ignore");
  });
});
