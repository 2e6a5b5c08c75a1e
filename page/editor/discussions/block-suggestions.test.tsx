import { act, render } from "@testing-library/react";
import { SuggestionPlugin } from "@platejs/suggestion/react";
import type { TElement } from "platejs";
import type { PlateEditor } from "platejs/react";
import { describe, expect, it } from "vitest";
import { RichTextEditor } from "../RichTextEditor";
import { describeSuggestion, settleSuggestion, suggestionsIn } from "./block-suggestions";

const mark = (id: string, type: string, extra: Record<string, unknown> = {}) => ({ [`suggestion_${id}`]: { id, type, userId: "7", createdAt: 1_700_000_000_000, ...extra }, suggestion: true });

describe("suggestions of a block", () => {
  it.each([
    ["a removal", [{ text: "velho", ...mark("s1", "remove") }], [{ label: "Delete:", text: "velho" }]],
    ["an insertion", [{ text: "novo", ...mark("s1", "insert") }], [{ label: "Add:", text: "novo" }]],
    [
      "a replacement",
      [{ text: "segunda", ...mark("s1", "remove") }, { text: "terça", ...mark("s1", "insert") }],
      [
        { label: "With:", text: '"terça"' },
        { label: "Replace:", text: '"segunda"' },
      ],
    ],
    ["a format change", [{ text: "forte", bold: true, ...mark("s1", "update", { newProperties: { bold: true }, properties: { italic: true } }) }], [{ label: "Unitalic", text: '"forte"' }, { label: "Bold", text: '"forte"' }]],
  ])("%s reads as its lines", (_name, children, lines) => {
    const [suggestion] = suggestionsIn({ type: "p", children } as TElement);
    expect(describeSuggestion(suggestion!)).toEqual(lines);
  });

  it("a whole suggested block shows its kind, and separate suggestions stay apart, oldest first", () => {
    const block = {
      type: "toggle",
      suggestion: { id: "blk", type: "insert", userId: "7", createdAt: 2 },
      children: [{ text: "a", ...mark("late", "insert", { createdAt: 5 }) }, { text: "b", ...mark("early", "remove", { createdAt: 1 }) }],
    } as unknown as TElement;
    expect(suggestionsIn(block).map((s) => [s.id, describeSuggestion(s)])).toEqual([
      ["early", [{ label: "Delete:", text: "b" }]],
      ["blk", [{ label: "Add:", text: "Toggle" }]],
      ["late", [{ label: "Add:", text: "a" }]],
    ]);
  });
});

describe("suggestion mode", () => {
  function open() {
    let editor: PlateEditor | undefined;
    render(<RichTextEditor value={JSON.stringify([{ type: "p", id: "b1", children: [{ text: "Reunião" }] }])} discussions={{ currentUserId: "7", users: {}, discussions: [] }} onEditor={(e) => (editor = e)} />);
    return editor!;
  }

  it.each([
    ["accept", "Reunião semanal"],
    ["reject", "Reunião"],
  ] as const)("typed text is a suggestion of the writer until they %s it", async (how, text) => {
    const editor = open();
    await act(async () => {
      editor.setOption(SuggestionPlugin, "isSuggesting", true);
      editor.tf.select(editor.api.end([])!);
      editor.tf.insertText(" semanal");
    });
    const [suggestion] = suggestionsIn(editor.children[0] as TElement);
    expect(suggestion).toMatchObject({ userId: "7", added: [" semanal"] });
    await act(async () => settleSuggestion(editor, suggestion!, how));
    expect(editor.api.string([])).toBe(text);
    expect(suggestionsIn(editor.children[0] as TElement)).toEqual([]);
  });
});
