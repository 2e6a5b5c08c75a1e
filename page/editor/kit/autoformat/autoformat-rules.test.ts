import { describe, expect, it } from "vitest";
import { matchAutoformat, sequenceProducing } from "./autoformat-rules";

describe("autoformat rules", () => {
  it.each<[string, string, string, unknown]>([
    ["heading 1", "#", " ", { kind: "block", type: "h1", remove: 1 }],
    ["heading 3", "###", " ", { kind: "block", type: "h3", remove: 3 }],
    ["quote", ">", " ", { kind: "block", type: "blockquote", remove: 1 }],
    ["code fence", "``", "`", { kind: "code-block", remove: 2 }],
    ["toggle", "+", " ", { kind: "toggle", remove: 1 }],
    ["divider after the dash was turned into an em dash", "—", "-", { kind: "divider", remove: 1 }],
    ["divider of underscores", "___", " ", { kind: "divider", remove: 3 }],
    ["bold after a space", "a **x*", "*", { kind: "mark", marks: ["bold"], openAt: 2, openLength: 2, closeTyped: 1 }],
    ["bold at the block start", "**x*", "*", { kind: "mark", marks: ["bold"], openAt: 0, openLength: 2, closeTyped: 1 }],
    ["italic with one star", "*x", "*", { kind: "mark", marks: ["italic"], openAt: 0, openLength: 1, closeTyped: 0 }],
    ["bold and italic", "***x**", "*", { kind: "mark", marks: ["bold", "italic"], openAt: 0, openLength: 3, closeTyped: 2 }],
    ["underline and italic", "__*x*_", "_", { kind: "mark", marks: ["underline", "italic"], openAt: 0, openLength: 3, closeTyped: 2 }],
    ["strikethrough", "~~x~", "~", { kind: "mark", marks: ["strikethrough"], openAt: 0, openLength: 2, closeTyped: 1 }],
    ["inline code", "`x", "`", { kind: "mark", marks: ["code"], openAt: 0, openLength: 1, closeTyped: 0 }],
    ["smart double quotes", 'say "hi', '"', { kind: "pair", openAt: 4, open: "“", close: "”" }],
    ["em dash", "a-", "-", { kind: "text", remove: 1, insert: "—" }],
    ["ellipsis", "..", ".", { kind: "text", remove: 2, insert: "…" }],
    ["the arrow rule takes <= first", "<", "=", { kind: "text", remove: 1, insert: "⇐" }],
    ["not equal", "!", "=", { kind: "text", remove: 1, insert: "≠" }],
    ["not identical from ≠", "≠", "=", { kind: "text", remove: 1, insert: "≢" }],
    ["half", "1/", "2", { kind: "text", remove: 2, insert: "½" }],
    ["a tenth", "1/1", "0", { kind: "text", remove: 3, insert: "⅒" }],
    ["per ten thousand from ‰", "‰", "%", { kind: "text", remove: 1, insert: "‱" }],
    ["degree", "^", "o", { kind: "text", remove: 1, insert: "°" }],
    ["subscript two", "H~", "2", { kind: "text", remove: 1, insert: "₂" }],
    ["trademark", "(tm", ")", { kind: "text", remove: 3, insert: "™" }],
    ["bullet", "-", " ", { kind: "list", style: "disc", remove: 1 }],
    ["bullet with a star", "*", " ", { kind: "list", style: "disc", remove: 1 }],
    ["numbered from 5", "5.", " ", { kind: "list", style: "decimal", start: 5, remove: 2 }],
    ["numbered with a bracket", "5)", " ", { kind: "list", style: "decimal", start: 5, remove: 2 }],
    ["numbered from 0 starts at 1", "0.", " ", { kind: "list", style: "decimal", start: 1, remove: 2 }],
    ["checked to-do", "[x]", " ", { kind: "list", style: "todo", checked: true, remove: 3 }],
    ["unchecked to-do", "[]", " ", { kind: "list", style: "todo", checked: false, remove: 2 }],
  ])("%s", (_case, before, typed, expected) => {
    expect(matchAutoformat(before, typed)).toEqual(expected);
  });

  it.each<[string, string, string]>([
    ["bold right after a letter", "a**x*", "*"],
    ["marks around spaces", "** x *", "*"],
    ["an empty mark", "*", "*"],
    ["a heading sign in the middle of a line", "a #", " "],
    ["a number without its dot", "5", " "],
  ])("leaves %s alone", (_case, before, typed) => {
    expect(matchAutoformat(before, typed)).toBeUndefined();
  });

  it.each([
    ["½", "1/2"],
    ["—", "--"],
    ["⇐", "<="],
    ["™", "(tm)"],
    ["x", undefined],
    ["“", undefined],
  ])("Backspace after %s brings back %s", (char, sequence) => {
    expect(sequenceProducing(char)).toBe(sequence);
  });
});
