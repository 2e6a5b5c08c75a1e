import { describe, expect, it } from "vitest";
import { equalWidth, balancedWidths } from "./blocks/columns";
import { codeCopyText, codeBlockLanguages, languageLabel } from "./blocks/code-languages";
import { extractUrl, ensureHttps } from "./links/extract-url";
import { fileCategory, insertionRefusal, mediaKindOf, uploadSizeText } from "./media/media-files";
import { searchEmojis, type EmojiEntry } from "./suggestion/emoji-search";
import { filterPeople, matchesWords, offersItem, opensMenu } from "./suggestion/suggestion-filter";

describe("menu triggers", () => {
  it.each<["mention" | "slash" | "emoji", string, boolean]>([
    ["mention", "", true],
    ["mention", " ", true],
    ["mention", '"', true],
    ["mention", "'", true],
    ["mention", "a", false],
    ["slash", " ", true],
    ["slash", '"', false],
    ["emoji", "", true],
    ["emoji", "x", false],
  ])("%s after %j opens: %s", (menu, previous, opens) => {
    expect(opensMenu(menu, previous)).toBe(opens);
  });
});

describe("word filter", () => {
  it.each([
    ["Heading 1", "head", true],
    ["Heading 1", "heading 1", true],
    ["Heading 1", "ead", false],
    ["Título 1", "titulo", true],
    ["Bulleted list", "list bul", true],
    ["Bulleted list", "bul lis", false],
    ["Bulleted list", "bu li x", false],
    ["anything", "", true],
  ])("%s for %j: %s", (candidate, typed, offered) => {
    expect(matchesWords(candidate, typed)).toBe(offered);
  });

  it("offers an item through its value, a keyword, its group or its label", () => {
    const item = { value: "h1", label: "Heading 1", keywords: ["title"], group: "Basic blocks" };
    expect(["h1", "tit", "basic", "head"].map((typed) => offersItem(item, typed))).toEqual([true, true, true, true]);
    expect(offersItem(item, "code")).toBe(false);
  });

  it("takes at most 8 people whose names contain the text, then the word rule", () => {
    const people = Array.from({ length: 10 }, (_, index) => ({ name: `Ana ${index}` }));
    expect(filterPeople(people, "an")).toHaveLength(8);
    // "na" is inside "Ana" without beginning a word of it
    expect(filterPeople(people, "na")).toEqual([]);
    expect(filterPeople([{ name: "Bruno Ana" }, { name: "Mariana" }], "ana").map((person) => person.name)).toEqual(["Bruno Ana"]);
  });
});

describe("emoji search", () => {
  const entry = (id: string, words: string): EmojiEntry => ({ id, name: id, native: id, searchable: `${id} ${words}` });
  it("finds earlier matches first, then by id, at most 60, one trailing colon dropped", () => {
    const all = [entry("zebra", "smile"), entry("smile", ""), entry("grin", "smile"), entry("bear", "smile"), ...Array.from({ length: 80 }, (_, index) => entry(`xylophone${index}`, "smiley"))];
    const found = searchEmojis(all, "smile:");
    expect(found).toHaveLength(60);
    // "smile" matches at 0, "bear smile" and "grin smile" at 5 (by id), "zebra smile" at 6, the rest at 12 or later
    expect(found.slice(0, 4).map((emoji) => emoji.id)).toEqual(["smile", "bear", "grin", "zebra"]);
    expect(searchEmojis(all, "")).toEqual([]);
  });
});

describe("extractUrl", () => {
  it.each([
    ["(https://x.y/z).", "https://x.y/z"],
    ["  “https://example.com/a?b=1”, ", "https://example.com/a?b=1"],
    ["[www.example.com]", "www.example.com"],
    ["HTTPS://EXAMPLE.COM", "HTTPS://EXAMPLE.COM"],
    ["hello world", undefined],
    ["https://a b", undefined],
    ["ftp://example.com", undefined],
    ["www.example", undefined],
    ["https://", undefined],
  ])("%j gives %j", (text, address) => {
    expect(extractUrl(text)).toBe(address);
  });

  it("puts https in front of addresses without it", () => {
    expect([ensureHttps(" www.a.com "), ensureHttps("http://a.com")]).toEqual(["https://www.a.com", "http://a.com"]);
  });
});

describe("file categories and limits", () => {
  const file = (name: string, type = "", size = 10) => ({ name, type, size });
  it.each([
    [file("a.png", "image/png"), "image", "img"],
    [file("clip.mp4"), "video", "video"],
    [file("song.mp3"), "audio", "audio"],
    [file("doc.pdf"), "pdf", "file"],
    [file("notes.txt"), "text", "file"],
    [file("archive.zip"), "blob", "file"],
    [file("report.docx"), "blob", "file"],
    [file("noextension"), "blob", "file"],
  ])("%o is %s", (input, category, kind) => {
    expect(fileCategory(input)).toBe(category);
    expect(mediaKindOf(input)).toBe(kind);
  });

  it.each([
    [[file("a.png", "image/png", 134_217_728)], undefined],
    [[file("big.mp4", "video/mp4", 200 * 1024 * 1024)], "The size of files big.mp4 is too large than 128MB"],
    [Array.from({ length: 5 }, (_, index) => file(`${index}.png`)), undefined],
    [Array.from({ length: 6 }, (_, index) => file(`${index}.png`)), "The maximum number of files is 5 "],
  ])("refusal of %#", (files, refusal) => {
    expect(insertionRefusal(files)).toBe(refusal);
  });

  it.each([
    [0, "0 Byte"],
    [500, "500 Bytes"],
    [1536, "2 KB"],
    [5 * 1024 * 1024, "5 MB"],
  ])("%d bytes read %s", (bytes, text) => {
    expect(uploadSizeText(bytes)).toBe(text);
  });
});

describe("code blocks and columns", () => {
  it("lists 89 languages and labels unknown ones Plain Text", () => {
    expect(codeBlockLanguages).toHaveLength(89);
    expect([languageLabel(undefined), languageLabel("nope"), languageLabel("scss")]).toEqual(["Plain Text", "Plain Text", "Sass"]);
  });

  it("copies three lines as three lines", () => {
    expect(codeCopyText(["a", "b", "c"]).split("\n")).toHaveLength(3);
  });

  it.each<[unknown[], string[]]>([
    [["40%", "40%"], ["50%", "50%"]],
    [["50%", "50%"], ["50%", "50%"]],
    [["20%", "20%", "20%"], [`${20 + 40 / 3}%`, `${20 + 40 / 3}%`, `${20 + 40 / 3}%`]],
    [[undefined, "30%"], ["60%", "40%"]],
  ])("widths %j become %j", (widths, expected) => {
    expect(balancedWidths(widths)).toEqual(expected);
  });

  it("writes a third with full precision", () => {
    expect(equalWidth(3)).toBe("33.333333333333336%");
  });
});
