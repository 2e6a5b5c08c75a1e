import { describe, expect, it } from "vitest";
import { editorValueText } from "./editor-value-text";
import { serializeRichText, type RichTextElement } from "./rich-text";

const block = (text: string, extra: Partial<RichTextElement> = {}): RichTextElement => ({ type: "p", children: [{ text }], ...extra }) as RichTextElement;

describe("the editor's document as text", () => {
  it("matches the stored form, also after a block is replaced, added or taken away", () => {
    const first = [block("um"), block("dois", { type: "h2" } as Partial<RichTextElement>), block('aspas " e \\ barra'), block("", { indent: 1, listStyleType: "disc" } as Partial<RichTextElement>)];
    expect(editorValueText(first)).toBe(serializeRichText(first));
    const edited = [first[0]!, block("dois!", { type: "h2" } as Partial<RichTextElement>), ...first.slice(2)];
    expect(editorValueText(edited)).toBe(serializeRichText(edited));
    const grown = [...edited, block("cinco")];
    expect(editorValueText(grown)).toBe(serializeRichText(grown));
    expect(editorValueText(grown.slice(1))).toBe(serializeRichText(grown.slice(1)));
    expect(editorValueText([])).toBe("[]");
  });

  it("matches the stored form in long documents, where runs of blocks keep their text", () => {
    const long = Array.from({ length: 130 }, (_, i) => block(`bloco ${i}`));
    expect(editorValueText(long)).toBe(serializeRichText(long));
    const cases: [string, RichTextElement[]][] = [
      ["a block in the middle replaced", long.map((b, i) => (i === 70 ? block("bloco 70, editado") : b))],
      ["a block added at the start, every run shifted", [block("novo"), ...long]],
      ["a block taken away from the end", long.slice(0, -1)],
      ["the same blocks again", long],
    ];
    for (const [name, value] of cases) expect(editorValueText(value), name).toBe(serializeRichText(value));
  });
});
