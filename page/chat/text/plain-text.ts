import { parseInline, type InlineNode } from "./inline-markdown";
import { messageBlocks } from "./message-blocks";

const BRACKET_LINK = /\[([^\]]+)\]\(([^)\s]+)\)/g;
// "@[Ana](User:12)", the bracket form of a mention, reads as "@Ana".
const BRACKET_MENTION = /@\[([^\]]+)\]\(User:[^)]*\)/g;

const nodeText = (nodes: InlineNode[]): string =>
  nodes.map((node) => ("children" in node ? nodeText(node.children) : node.text)).join("");

const inlineText = (text: string) => nodeText(parseInline(text.replace(BRACKET_MENTION, "@$1").replace(BRACKET_LINK, "$1")));

/**
 * A message text without its markup, on one line: what a quote or a search
 * result shows. Read by the same rules as the message view, so a mark shows
 * there exactly when it is dropped here.
 */
export function plainMessageText(text: string): string {
  return messageBlocks(text)
    .map((block) => {
      switch (block.kind) {
        case "code":
          return block.text.trim();
        case "table":
          return [block.header, ...block.rows].map((row) => row.map(inlineText).join(" ")).join(" ");
        case "numbered":
          return `${block.number}. ${inlineText(block.text)}`;
        default:
          return inlineText(block.text);
      }
    })
    .filter((piece) => piece.trim() !== "")
    .join(" ")
    .replace(/\s+/g, " ")
    .trim();
}
