import { buildToggleIndex } from "@platejs/toggle/react";
import { createPlateEditor } from "platejs/react";
import { describe, expect, it } from "vitest";
import type { RichTextElement } from "../rich-text";
import { blockPlaceholderText } from "./block-placeholder";
import { editorKit } from "./editor-kit";

const editorWith = (value: RichTextElement[]) => {
  const editor = createPlateEditor({ plugins: editorKit, nodeId: true, value });
  editor.tf.normalize({ force: true });
  return editor;
};

const item = (listStyleType: string, indent = 1, extra: Record<string, unknown> = {}): RichTextElement => ({
  type: "p",
  indent,
  listStyleType,
  ...extra,
  children: [{ text: "item" }],
});
const para = (extra: Record<string, unknown> = {}): RichTextElement => ({ type: "p", ...extra, children: [{ text: "texto" }] });

const numbersOf = (value: RichTextElement[]) =>
  editorWith(value).children.map((block) => (block.listStyleType && block.indent ? ((block.listStart as number | undefined) ?? 1) : null));

describe("ordered list numbering", () => {
  it.each<[string, RichTextElement[], Array<number | null>]>([
    ["consecutive numbered items count up", [item("decimal"), item("decimal"), item("decimal")], [1, 2, 3]],
    ["a numbered list right after a bulleted item starts again at 1", [item("disc"), item("decimal"), item("decimal")], [1, 1, 2]],
    ["a list started at 5 continues 5, 6, 7", [item("decimal", 1, { listRestartPolite: 5 }), item("decimal"), item("decimal")], [5, 6, 7]],
    ["a polite start is ignored when there is a previous item", [item("decimal"), item("decimal", 1, { listRestartPolite: 9 })], [1, 2]],
    ["a forced number restarts the count", [item("decimal"), item("decimal", 1, { listRestart: 4 }), item("decimal")], [1, 4, 5]],
    ["deeper items are skipped over", [item("decimal"), item("decimal", 2), item("decimal", 2), item("decimal")], [1, 1, 2, 2]],
    ["a block without indent ends the list", [item("decimal"), para(), item("decimal")], [1, null, 1]],
    ["an item of smaller indent stops the walk", [item("decimal", 2), item("decimal", 1), item("decimal", 2)], [1, 1, 1]],
    ["other ordered styles number too", [item("upper-roman"), item("upper-roman")], [1, 2]],
  ])("%s", (_case, value, expected) => {
    expect(numbersOf(value)).toEqual(expected);
  });

  it("writes listStart only from 2 on, and removes a stale one", () => {
    const [first, second] = editorWith([item("decimal", 1, { listStart: 7 }), item("decimal")]).children;
    expect(first).not.toHaveProperty("listStart");
    expect(second).toHaveProperty("listStart", 2);
  });

  it("leaves unordered items without numbers", () => {
    const blocks = editorWith([item("circle"), item("square")]).children;
    expect(blocks.map((block) => block.listStart)).toEqual([undefined, undefined]);
  });

  it("drops the list attributes of a block without indent", () => {
    const [block] = editorWith([para({ listStyleType: "decimal", listStart: 3 })]).children;
    expect(block).not.toHaveProperty("listStyleType");
    expect(block).not.toHaveProperty("listStart");
  });
});

const toggle = (id: string, indent?: number): RichTextElement => ({ type: "toggle", id, ...(indent ? { indent } : {}), children: [{ text: id }] });
const block = (id: string, extra: Record<string, unknown> = {}): RichTextElement => ({ type: "p", id, ...extra, children: [{ text: id }] });

describe("toggle containment", () => {
  it.each<[string, RichTextElement[], Record<string, string[]>]>([
    ["an indented paragraph after a toggle belongs to it; the next unindented one does not", [toggle("t"), block("a", { indent: 1 }), block("b")], { t: [], a: ["t"], b: [] }],
    ["a list item of indent 1 sits at level 0, outside a toggle of no indent", [toggle("t"), block("a", { indent: 1, listStyleType: "disc" })], { t: [], a: [] }],
    ["a list item of indent 2 sits inside it", [toggle("t"), block("a", { indent: 2, listStyleType: "disc" })], { t: [], a: ["t"] }],
    [
      "nested toggles: a block belongs to every enclosing one until its level drops",
      [toggle("t"), toggle("u", 1), block("a", { indent: 2 }), block("b", { indent: 1 }), block("c")],
      { t: [], u: ["t"], a: ["t", "u"], b: ["t"], c: [] },
    ],
  ])("%s", (_case, value, expected) => {
    expect(Object.fromEntries(buildToggleIndex(value))).toEqual(expected);
  });
});

describe("block ids", () => {
  it("gives every block a 10-character URL-safe id when the first or last block has none", () => {
    const editor = editorWith([{ type: "p", children: [{ text: "a" }] }, { type: "h1", id: "keepMe1234", children: [{ text: "b" }] }]);
    const ids = editor.children.map((b) => b.id as string);
    expect(ids[0]).toMatch(/^[A-Za-z0-9_-]{10}$/);
    expect(ids[1]).toBe("keepMe1234");
  });
});

describe("trailing paragraph", () => {
  it("follows a document that ends with something other than a paragraph", () => {
    const editor = editorWith([{ type: "hr", children: [{ text: "" }] }]);
    expect(editor.children.map((b) => b.type)).toEqual(["hr", "p"]);
  });
});

describe("pasted plain text", () => {
  const paste = (text: string) => {
    const editor = editorWith([{ type: "p", children: [{ text: "" }] }]);
    editor.tf.select(editor.api.start([])!);
    // jsdom has no DataTransfer; the clipboard of a plain-text paste holds only this
    const data = { getData: (type: string) => (type === "text/plain" ? text : ""), types: ["text/plain"], files: [] as unknown as FileList };
    editor.tf.insertData(data as unknown as DataTransfer);
    return editor.children;
  };

  it("reads a Markdown table as a table", () => {
    const blocks = paste("| Nome | Idade |\n| --- | --- |\n| Ana | 30 |");
    const table = blocks.find((b) => b.type === "table")!;
    expect(table).toBeDefined();
    expect(table.children.map((row) => (row as RichTextElement).children.map((cell) => (cell as RichTextElement).type))).toEqual([
      ["th", "th"],
      ["td", "td"],
    ]);
  });

  it("reads headings, lists, marks and task lists", () => {
    const blocks = paste("# Título\n\n- um\n- dois\n\n1. primeiro\n\n- [x] feito\n\n**negrito** e ~~riscado~~");
    expect(blocks[0]).toMatchObject({ type: "h1", children: [{ text: "Título" }] });
    expect(blocks.filter((b) => b.listStyleType === "disc")).toHaveLength(2);
    expect(blocks.find((b) => b.listStyleType === "decimal")).toBeDefined();
    expect(blocks.find((b) => b.listStyleType === "todo")).toMatchObject({ checked: true });
    const marks = blocks.flatMap((b) => b.children).filter((leaf) => typeof leaf.text === "string" && leaf.text.trim() !== "");
    expect(marks).toEqual(expect.arrayContaining([expect.objectContaining({ text: "negrito", bold: true }), expect.objectContaining({ text: "riscado", strikethrough: true })]));
  });

  it("turns @name and mention: links into mention elements", () => {
    const blocks = paste("Falar com @ana_b e [Bruno Lima](mention:bruno)");
    const mentions = blocks.flatMap((b) => b.children).filter((node) => (node as RichTextElement).type === "mention");
    expect(mentions).toEqual([expect.objectContaining({ value: "ana_b" }), expect.objectContaining({ value: "Bruno Lima", key: "bruno" })]);
  });
});

describe("stored kinds of features not drawn yet", () => {
  it("keeps inline chips, void blocks and unknown kinds through normalisation", () => {
    const value: RichTextElement[] = [
      {
        type: "p",
        id: "aaaaaaaaaa",
        children: [
          { text: "Com " },
          { type: "mention", value: "Ana", children: [{ text: "" }] },
          { text: " em " },
          { type: "date", date: "Mon Dec 14 2026", children: [{ text: "" }] },
          { text: "" },
        ],
      },
      { type: "link-preview", id: "bbbbbbbbbb", url: "https://example.com", title: "Exemplo", children: [{ text: "" }] },
      { type: "callout", id: "cccccccccc", icon: "🔥", variant: "warn", children: [{ text: "Atenção" }] },
      { type: "p", id: "dddddddddd", children: [{ text: "" }] },
    ];
    const expected = structuredClone(value);
    expect(editorWith(value).children).toEqual(expected);
  });
});

describe("the empty-paragraph hint", () => {
  it.each([
    ["pt-BR", "Digite algo..."],
    ["pt", "Digite algo..."],
    ["en", "Type something..."],
    ["en-US", "Type something..."],
  ])("in %s reads %s", (language, expected) => {
    expect(blockPlaceholderText(language)).toBe(expected);
  });
});
