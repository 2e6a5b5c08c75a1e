import { createPlateEditor } from "platejs/react";
import type { TElement } from "platejs";
import { describe, expect, it } from "vitest";
import type { RichTextElement } from "../rich-text";
import { insertBlock } from "./block-tools/insert-block";
import { turnInto } from "./block-tools/turn-into";
import { editorKit } from "./editor-kit";

const editorWith = (value: RichTextElement[]) => {
  const editor = createPlateEditor({ plugins: editorKit, nodeId: true, value });
  editor.tf.normalize({ force: true });
  editor.tf.select(editor.api.end([0]));
  return editor;
};
const type = (editor: ReturnType<typeof editorWith>, text: string) => {
  for (const char of text) editor.tf.insertText(char);
};
const para = (text = "", extra: Record<string, unknown> = {}): RichTextElement => ({ type: "p", ...extra, children: [{ text }] });
const strip = (blocks: readonly TElement[]) => JSON.parse(JSON.stringify(blocks, (key, value) => (key === "id" ? undefined : value)));

describe("typing shortcuts in the editor", () => {
  it.each([
    ["## ", "h2"],
    ["> ", "blockquote"],
  ])("%s in a to-do item leaves the list, and Enter at the end of it starts a paragraph", (typed, kind) => {
    const editor = editorWith([para("", { indent: 1, listStyleType: "todo", checked: false })]);
    type(editor, `${typed}Seção`);
    const typedBlock = kind === "blockquote" ? { type: "p", children: [{ text: "Seção" }] } : { type: kind, children: [{ text: "Seção" }] };
    expect(strip(editor.children)[0]).toEqual(kind === "blockquote" ? { type: kind, children: [typedBlock] } : typedBlock);
    if (kind !== "h2") return;
    editor.tf.insertBreak();
    type(editor, "linha");
    expect(strip(editor.children)[1]).toEqual({ type: "p", children: [{ text: "linha" }] });
  });

  it("makes a word bold after a space and removes the stars", () => {
    const editor = editorWith([para()]);
    type(editor, "a **x**");
    expect(strip(editor.children)[0].children).toEqual([{ text: "a " }, { text: "x", bold: true }]);
  });

  it("leaves the stars right after a letter", () => {
    const editor = editorWith([para()]);
    type(editor, "a**x**");
    expect(editor.api.string([0])).toBe("a**x**");
  });

  it.each([
    ["5. ", 5],
    ["5) ", 5],
  ])("typing %s starts a numbered list at 5", (typed, start) => {
    const editor = editorWith([para()]);
    type(editor, typed);
    expect(editor.children[0]).toMatchObject({ listStyleType: "decimal", indent: 1, listRestartPolite: start });
    expect(editor.api.string([0])).toBe("");
  });

  it("turns 1/2 into ½ and Backspace brings 1/2 back", () => {
    const editor = editorWith([para()]);
    type(editor, "1/2");
    expect(editor.api.string([0])).toBe("½");
    editor.tf.deleteBackward("character");
    expect(editor.api.string([0])).toBe("1/2");
  });

  it("gives a divider for --- although -- became an em dash first", () => {
    const editor = editorWith([para()]);
    type(editor, "---");
    expect(editor.children.map((block) => block.type)).toEqual(["hr", "p"]);
  });

  it("keeps # typed inside a code block", () => {
    const editor = editorWith([{ type: "code_block", children: [{ type: "code_line", children: [{ text: "" }] }] }]);
    type(editor, "# ");
    expect(editor.children[0]!.type).toBe("code_block");
    expect(editor.api.string([0])).toBe("# ");
  });

  it("makes a code block of ``` and an open toggle of +", () => {
    const code = editorWith([para()]);
    type(code, "```");
    expect(code.children[0]!.type).toBe("code_block");
    const toggle = editorWith([para()]);
    type(toggle, "+ ");
    expect(toggle.children[0]!.type).toBe("toggle");
    expect(toggle.getOption({ key: "toggle" }, "openIds").has(toggle.children[0]!.id)).toBe(true);
  });
});

describe("menu triggers", () => {
  it.each([
    ["after a space", "a ", true],
    ["at the start", "", true],
    ["after a quote", '"', true],
    ["after a letter (an e-mail address)", "a", false],
  ])("@ %s", (_case, before, opens) => {
    const editor = editorWith([para()]);
    type(editor, before + "@");
    const hasInput = editor.api.some({ match: { type: "mention_input" } });
    expect(hasInput).toBe(opens);
  });

  it("types a slash inside a code block", () => {
    const editor = editorWith([{ type: "code_block", children: [{ type: "code_line", children: [{ text: "" }] }] }]);
    type(editor, "/");
    expect(editor.api.some({ match: { type: "slash_input" } })).toBe(false);
    expect(editor.api.string([0])).toBe("/");
  });
});

describe("slash insertion", () => {
  it("leaves one heading on the empty line the menu was opened from", () => {
    const editor = editorWith([para("before"), para()]);
    editor.tf.select(editor.api.end([1]));
    insertBlock(editor, "h1");
    // the last paragraph is the one the editor always keeps after a heading at the end
    expect(editor.children.map((block) => block.type)).toEqual(["p", "h1", "p"]);
    expect(editor.selection?.anchor.path[0]).toBe(1);
  });

  it("inserts three columns of a third each, caret in the first", () => {
    const editor = editorWith([para()]);
    insertBlock(editor, "action_three_columns");
    const group = editor.children.find((block) => block.type === "column_group")!;
    expect((group.children as TElement[]).map((column) => column.width)).toEqual(["33.333333333333336%", "33.333333333333336%", "33.333333333333336%"]);
    expect(editor.selection?.anchor.path.slice(0, 2)).toEqual([editor.children.indexOf(group), 0]);
  });

  it("inserts a 2×2 table without header", () => {
    const editor = editorWith([para()]);
    insertBlock(editor, "table");
    const table = editor.children.find((block) => block.type === "table")!;
    expect((table.children as TElement[]).map((row) => (row.children as TElement[]).map((cell) => cell.type))).toEqual([
      ["td", "td"],
      ["td", "td"],
    ]);
  });
});

describe("turnInto", () => {
  it.each<[string, RichTextElement, string, Record<string, unknown>]>([
    ["a bulleted item into heading 1 drops the list", para("x", { indent: 1, listStyleType: "disc" }), "h1", { type: "h1" }],
    ["a heading into a numbered list gives a numbered paragraph", { type: "h2", children: [{ text: "x" }] }, "decimal", { type: "p", indent: 1, listStyleType: "decimal" }],
    ["a paragraph into a to-do", para("x"), "todo", { type: "p", listStyleType: "todo", checked: false }],
  ])("%s", (_case, start, kind, expected) => {
    const editor = editorWith([start]);
    turnInto(editor, kind as never);
    const block = editor.children[0]!;
    expect(block).toMatchObject(expected);
    if (kind === "h1") expect(block).not.toHaveProperty("indent");
  });

  it("gives a two-column group three equal columns", () => {
    const column = (width: string, text: string) => ({ type: "column", width, children: [para(text)] });
    const editor = editorWith([{ type: "column_group", children: [column("50%", "a"), column("50%", "b")] }]);
    editor.tf.select(editor.api.end([0, 0]));
    turnInto(editor, "action_three_columns");
    const group = editor.children[0]!;
    expect((group.children as TElement[]).map((c) => c.width)).toEqual(["33.333333333333336%", "33.333333333333336%", "33.333333333333336%"]);
  });
});

describe("column groups stay sound", () => {
  it("stores 40% and 40% back as 50% and 50%", () => {
    const column = (width: string, text: string) => ({ type: "column", width, children: [para(text)] });
    const editor = editorWith([{ type: "column_group", children: [column("40%", "a"), column("40%", "b")] }]);
    expect((editor.children[0]!.children as TElement[]).map((c) => c.width)).toEqual(["50%", "50%"]);
  });
});
