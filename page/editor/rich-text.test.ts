import { describe, expect, it } from "vitest";
import { emptyRichTextDocument, extractMentions, hasCardDescription, hasRichText, parseDraftRichText, parseRichText, serializeRichText } from "./rich-text";

const EMPTY = [{ type: "p", children: [{ text: "" }] }];
const para = (text: string) => [{ type: "p", children: [{ text }] }];
const doc = (...blocks: unknown[]) => JSON.stringify(blocks);
const voidBlock = (type: string, extra: Record<string, unknown> = {}) => ({ type, ...extra, children: [{ text: "" }] });

describe("parseRichText", () => {
  it.each([
    ["an absent text", undefined, EMPTY],
    ["the empty text", "", EMPTY],
    ["an empty JSON array", "[]", []],
    ["a plain word", "Olá", para("Olá")],
    ["plain text that looks like JSON", "[rascunho", para("[rascunho")],
    ["plain text with spaces, kept unchanged", "  linha um\nlinha dois ", para("  linha um\nlinha dois ")],
    ["a JSON number", "42", EMPTY],
    ["a JSON object", '{"type":"p"}', EMPTY],
    ["a JSON string", '"texto"', EMPTY],
    ["JSON true", "true", EMPTY],
    ["JSON null", "null", EMPTY],
    ["a document", doc({ type: "h1", children: [{ text: "Título", bold: true }] }), [{ type: "h1", children: [{ text: "Título", bold: true }] }]],
  ])("%s", (_case, stored, expected) => {
    expect(parseRichText(stored)).toEqual(expected);
  });

  it("hands out a fresh empty document each time, leaving the shared constant untouched", () => {
    const first = parseRichText("");
    first[0]!.children.push({ text: "x" });
    expect(parseRichText("")).toEqual(EMPTY);
    expect(emptyRichTextDocument).toEqual(EMPTY);
  });

  it.each([
    ["an empty array", "[]", EMPTY],
    ["blank plain text", "   ", EMPTY],
    ["plain text", "nota antiga", para("nota antiga")],
    ["a JSON object", "{}", EMPTY],
  ])("the task-creation reading of %s", (_case, stored, expected) => {
    expect(parseDraftRichText(stored)).toEqual(expected);
  });

  it("serialises compactly, so the same document always gives the same text", () => {
    const stored = doc({ type: "p", id: "abcdefghij", children: [{ text: "a", bold: true }] });
    expect(serializeRichText(parseRichText(stored))).toBe(stored);
    expect(serializeRichText(parseRichText(stored))).not.toMatch(/\s/);
  });
});

/** A value whose only text sits `levels` arrays down. */
const nested = (levels: number): unknown => (levels === 0 ? "texto" : [nested(levels - 1)]);

describe("hasRichText", () => {
  it.each([
    ["the empty document", doc(...EMPTY), false],
    ["a paragraph with text", doc(...para("oi")), true],
    ["a paragraph of spaces", doc(...para("   ")), false],
    ["only a divider", doc(voidBlock("hr")), true],
    ["only a date", doc({ type: "p", children: [{ text: "" }, voidBlock("date", { date: "Mon Dec 14 2026" }), { text: "" }] }), true],
    ["only an empty table", doc({ type: "table", children: [{ type: "tr", children: [{ type: "td", children: EMPTY }] }] }), true],
    ["only an empty code block", doc({ type: "code_block", children: [{ type: "code_line", children: [{ text: "" }] }] }), true],
    ["only an empty callout", doc({ type: "callout", children: [{ text: "" }] }), false],
    ["only an empty table of contents", doc(voidBlock("toc")), false],
    ["a link preview through its url", doc(voidBlock("link-preview", { url: "https://example.com" })), true],
    ["a media block through its src", doc(voidBlock("image", { src: " " }), voidBlock("x", { src: "a.png" })), true],
    ["a caption with text", doc(voidBlock("figure", { caption: [{ text: "Legenda" }] })), true],
    ["an unknown kind holding text in `content`", JSON.stringify({ content: [{ text: "oi" }] }), true],
    ["a text that begins with [ but is not JSON", "[plain text", true],
    ["a text of spaces only", "    ", false],
    ["the empty text", "", false],
    ["older plain text", "Descrição antiga", true],
    ["an empty array", "[]", false],
    ["a JSON string with text", '"oi"', true],
    ["a JSON number in text", "0", true],
  ])("%s → %s", (_case, value, expected) => {
    expect(hasRichText(value)).toBe(expected);
  });

  it.each([
    [true, true],
    [false, false],
    [0, false],
    [3, true],
    [null, false],
    [undefined, false],
    [{ text: "" }, false],
    [[{ type: "p", children: [{ text: "x" }] }], true],
  ])("the value %j → %s", (value, expected) => {
    expect(hasRichText(value)).toBe(expected);
  });

  it.each([
    [20, true],
    [21, false],
  ])("text %i levels down → %s", (levels, expected) => {
    expect(hasRichText(nested(levels))).toBe(expected);
  });

  it("never fails on a cyclic value", () => {
    const node: Record<string, unknown> = { type: "p" };
    node.children = [node];
    expect(hasRichText(node)).toBe(false);
  });
});

describe("hasCardDescription", () => {
  it.each([
    ["an empty document and a plain older description", { content: doc(...EMPTY), annotation: "Texto antigo" }, true],
    ["an empty document and no older description", { content: doc(...EMPTY), annotation: null }, false],
    ["a description with text", { content: doc(...para("oi")) }, true],
    ["the empty text", { content: "" }, false],
    ["not a card", "texto", false],
    ["nothing", null, false],
  ])("%s → %s", (_case, card, expected) => {
    expect(hasCardDescription(card)).toBe(expected);
  });
});

const mention = (url: string, name: string, id?: unknown) => ({ type: "a", url, ...(id === undefined ? {} : { id }), children: [{ text: name }] });
const inParagraph = (...inline: unknown[]) => ({ type: "p", children: [{ text: "" }, ...inline, { text: "" }] });

describe("extractMentions", () => {
  it("finds a person mention and ignores an ordinary link", () => {
    const stored = doc(inParagraph(mention("user:12", "Ana", "ab12cd34"), { type: "a", url: "https://example.com", children: [{ text: "site" }] }));
    expect(extractMentions(stored)).toEqual([{ type: "mention", value: "Ana", user_id: 12, id: "ab12cd34" }]);
  });

  it.each([
    ["user: followed by letters", "user:ana", []],
    ["user: followed by nothing", "user:", []],
    ["a group mention", "user:all", [{ user_id: "all" }]],
    ["here", "user:here", [{ user_id: "here" }]],
    ["channel", "user:channel", [{ user_id: "channel" }]],
    // only a whole number names a person: a mangled address mentions nobody rather than someone else
    ["leading digits before other text", "user:7abc", []],
    ["leading spaces and a sign", "user:  +15", []],
    ["a negative number", "user:-3", []],
    ["digits only", "user:15", [{ user_id: 15 }]],
    ["an uppercase group is not a group", "user:ALL", []],
  ])("%s", (_case, url, expected) => {
    const found = extractMentions(doc(inParagraph(mention(url, "X", "i"))));
    expect(found.map(({ user_id }) => ({ user_id }))).toEqual(expected);
  });

  it("visits depth first in document order, links inside tables and links included, twice for the same person", () => {
    const stored = doc(
      inParagraph(mention("user:1", "Ana")),
      { type: "table", children: [{ type: "tr", children: [{ type: "td", children: [inParagraph(mention("user:2", "Bia"))] }] }] },
      { type: "a", url: "user:3", children: [{ type: "a", url: "user:4", children: [{ text: "Dani" }] }] },
      inParagraph(mention("user:1", "Ana", 99)),
    );
    expect(extractMentions(stored).map((entry) => [entry.user_id, entry.value, entry.id])).toEqual([
      [1, "Ana", ""],
      [2, "Bia", ""],
      [3, "", ""],
      [4, "Dani", ""],
      [1, "Ana", ""],
    ]);
  });

  it.each([
    ["nothing", undefined],
    ["the empty text", ""],
    ["plain text", "@Ana olá"],
    ["a JSON object", JSON.stringify(mention("user:1", "Ana"))],
    ["malformed nodes", "[null, 3, \"x\", {\"type\":\"a\",\"url\":5}]"],
  ])("gives nothing for %s", (_case, stored) => {
    expect(extractMentions(stored)).toEqual([]);
  });
});
