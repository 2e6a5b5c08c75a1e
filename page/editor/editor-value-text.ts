import type { RichTextNode } from "./rich-text";

// The editor replaces a block object whenever anything inside it changes and
// keeps the others as they are, so a block's text stays right while its object
// lives: a keystroke writes out only the block it changed.
const blockTexts = new WeakMap<object, string>();

/** The editor's document as `serializeRichText` writes it, reusing the text of every unchanged block. */
export function editorValueText(value: readonly RichTextNode[]): string {
  const parts = value.map((block) => {
    let text = blockTexts.get(block);
    if (text === undefined) {
      text = JSON.stringify(block) ?? "null";
      blockTexts.set(block, text);
    }
    return text;
  });
  return `[${parts.join(",")}]`;
}
