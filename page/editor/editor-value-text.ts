import type { RichTextNode } from "./rich-text";

// The editor replaces a block object whenever anything inside it changes and
// keeps the others as they are, so a block's text stays right while its object
// lives: a keystroke writes out only the block it changed.
const blockTexts = new WeakMap<object, string>();

// Runs of blocks keep their joined text too, found by their first block and
// valid while they hold the same blocks. The document's text is then a few
// dozen pieces added together, which the engine links without copying; the
// copy happens once, when someone reads the text (the save, after typing
// stops), instead of on every keystroke of a long document.
const RUN = 50;
interface Run {
  blocks: readonly RichTextNode[];
  text: string;
}
const runTexts = new WeakMap<object, Run>();

const blockText = (block: RichTextNode): string => {
  let text = blockTexts.get(block);
  if (text === undefined) {
    text = JSON.stringify(block) ?? "null";
    blockTexts.set(block, text);
  }
  return text;
};

function runText(value: readonly RichTextNode[], start: number): string {
  const end = Math.min(start + RUN, value.length);
  const first = value[start]!;
  const known = runTexts.get(first);
  if (known && known.blocks.length === end - start && known.blocks.every((block, i) => block === value[start + i])) return known.text;
  const blocks = value.slice(start, end);
  const text = blocks.map(blockText).join(",");
  runTexts.set(first, { blocks, text });
  return text;
}

/** The editor's document as `serializeRichText` writes it, reusing the text of every unchanged block. */
export function editorValueText(value: readonly RichTextNode[]): string {
  let text = "[";
  for (let start = 0; start < value.length; start += RUN) text += (start ? "," : "") + runText(value, start);
  return text + "]";
}
