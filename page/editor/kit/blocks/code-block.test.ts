import { CodeBlockPlugin } from "@platejs/code-block/react";
import { common, createLowlight } from "lowlight";
import { createPlateEditor } from "platejs/react";
import type { NodeEntry } from "platejs";
import { describe, expect, it } from "vitest";
import { editorKit } from "../editor-kit";
import { decorateCode } from "./code-block";

const value = [
  { type: "p", children: [{ text: "const x = 1" }] },
  { type: "code_block", lang: "typescript", children: [{ type: "code_line", children: [{ text: "const x = 1;" }] }] },
];
const editorWith = (grammars: boolean) => {
  const editor = createPlateEditor({ plugins: editorKit, value });
  if (grammars) editor.setOption(CodeBlockPlugin, "lowlight", createLowlight(common));
  return editor;
};
const entry = (editor: ReturnType<typeof editorWith>, path: number[]) => [editor.api.node(path)![0], path] as NodeEntry;

describe("the code blocks' colours", () => {
  it("colour a code line once its block is decorated, with the syntax marks the leaves draw", () => {
    const editor = editorWith(true);
    expect(decorateCode({ editor, entry: entry(editor, [1]) })).toEqual([]);
    const ranges = decorateCode({ editor, entry: entry(editor, [1, 0]) });
    expect(ranges.length).toBeGreaterThan(1);
    expect(ranges[0]).toMatchObject({ code_syntax: true, anchor: { path: [1, 0, 0], offset: 0 }, className: expect.stringContaining("hljs-") });
  });

  it.each([
    ["a paragraph", [0], true],
    ["a paragraph's text", [0, 0], true],
    ["a code line's text", [1, 0, 0], true],
    ["a code line before the grammars load", [1, 0], false],
  ])("leave %s as it is", (_, path, grammars) => {
    const editor = editorWith(grammars);
    if (grammars) decorateCode({ editor, entry: entry(editor, [1]) });
    expect(decorateCode({ editor, entry: entry(editor, path) })).toEqual([]);
  });

  it("are not asked of every node through the plugin", () => {
    expect((editorWith(true).getPlugin(CodeBlockPlugin) as { decorate?: unknown }).decorate ?? null).toBeNull();
  });
});
