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
});
