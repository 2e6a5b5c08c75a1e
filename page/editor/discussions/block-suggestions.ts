import { acceptSuggestion, getSuggestionKey, rejectSuggestion } from "@platejs/suggestion";
import { SuggestionPlugin } from "@platejs/suggestion/react";
import { ElementApi, TextApi, type TElement, type TText } from "platejs";
import type { PlateEditor } from "platejs/react";

/** One pending suggestion in a block, gathered from its marked text and its suggested blocks. */
export interface BlockSuggestion {
  id: string;
  userId: string;
  createdAt: Date;
  /** Removed and added pieces, in document order. */
  removed: string[];
  added: string[];
  /** Format changes: properties taken away and given. */
  properties: Record<string, unknown>;
  newProperties: Record<string, unknown>;
  updatedText: string[];
  /** Kinds of whole blocks inserted or removed ("line breaks" for a suggested break). */
  blocks: { change: "insert" | "remove"; kind: string }[];
}

interface SuggestionData {
  id: string;
  userId?: string;
  createdAt?: number | string;
  type: "insert" | "remove" | "update";
  properties?: Record<string, unknown>;
  newProperties?: Record<string, unknown>;
  isLineBreak?: boolean;
}

const KIND_NAMES: Record<string, string> = {
  audio: "Audio",
  blockquote: "Blockquote",
  callout: "Callout",
  code_block: "Code Block",
  column: "Column",
  equation: "Equation",
  file: "File",
  h1: "Heading 1",
  h2: "Heading 2",
  h3: "Heading 3",
  h4: "Heading 4",
  h5: "Heading 5",
  h6: "Heading 6",
  hr: "Horizontal Rule",
  img: "Image",
  media_embed: "Media",
  table: "Table",
  toc: "Table of Contents",
  toggle: "Toggle",
  video: "Video",
};

/** The name a whole suggested block shows under. */
export function blockKindName(element: TElement): string {
  if (element.type === "p") {
    if (element.listStyleType === "todo") return "Todo List";
    if (element.listStyleType === "decimal") return "Ordered List";
    if (element.listStyleType) return "List";
    return "Paragraph";
  }
  return KIND_NAMES[element.type] ?? "Paragraph";
}

const dataOf = (node: object): SuggestionData[] =>
  Object.entries(node)
    .filter(([key, value]) => key.startsWith("suggestion_") && value && typeof value === "object")
    .map(([, value]) => value as SuggestionData);

/** The suggestions whose marks lie in a block, oldest first. */
export function suggestionsIn(block: TElement): BlockSuggestion[] {
  const byId = new Map<string, BlockSuggestion>();
  const entry = (data: SuggestionData) => {
    let found = byId.get(data.id);
    if (!found) {
      found = { id: data.id, userId: String(data.userId ?? ""), createdAt: new Date(data.createdAt ?? 0), removed: [], added: [], properties: {}, newProperties: {}, updatedText: [], blocks: [] };
      byId.set(data.id, found);
    }
    return found;
  };
  const walk = (node: TElement | TText) => {
    if (TextApi.isText(node)) {
      for (const data of dataOf(node)) {
        const e = entry(data);
        if (data.type === "insert") e.added.push(node.text);
        else if (data.type === "remove") e.removed.push(node.text);
        else {
          Object.assign(e.properties, data.properties ?? {});
          Object.assign(e.newProperties, data.newProperties ?? {});
          e.updatedText.push(node.text);
        }
      }
      return;
    }
    if (ElementApi.isElement(node) && node.suggestion && typeof node.suggestion === "object") {
      const data = node.suggestion as SuggestionData;
      if (data.type === "insert" || data.type === "remove") entry(data).blocks.push({ change: data.type, kind: data.isLineBreak ? "line breaks" : blockKindName(node) });
    }
    for (const child of node.children as Array<TElement | TText>) walk(child);
  };
  walk(block);
  return [...byId.values()].sort((a, b) => a.createdAt.getTime() - b.createdAt.getTime());
}

const capitalised = (name: string) => name.charAt(0).toUpperCase() + name.slice(1);

/** What a suggestion changes, as the lines of its entry: a label and the piece it names. */
export function describeSuggestion(s: BlockSuggestion): Array<{ label: string; text: string }> {
  const lines: Array<{ label: string; text: string }> = [];
  const joinedAdded = s.added.join("");
  if (s.added.length > 0 && s.removed.length > 0) {
    lines.push({ label: "With:", text: `"${joinedAdded}"` });
    s.removed.forEach((piece, index) => lines.push({ label: index === 0 ? "Replace:" : "Delete:", text: `"${piece}"` }));
  } else {
    for (const piece of s.removed) lines.push({ label: "Delete:", text: piece });
    for (const piece of s.added) lines.push({ label: "Add:", text: piece });
  }
  for (const block of s.blocks) lines.push({ label: block.change === "insert" ? "Add:" : "Delete:", text: block.kind });
  if (s.updatedText.length > 0) {
    const text = `"${s.updatedText.join("")}"`;
    for (const name of Object.keys(s.properties)) if (!(name in s.newProperties)) lines.push({ label: `Un${name}`, text });
    for (const name of Object.keys(s.newProperties)) lines.push({ label: capitalised(name), text });
  }
  return lines;
}

/** Whether any text or block of a node carries a suggestion. */
export function hasSuggestions(node: TElement | TText): boolean {
  if (TextApi.isText(node)) return dataOf(node).length > 0;
  if (ElementApi.isElement(node) && node.suggestion) return true;
  return (node.children as Array<TElement | TText>).some(hasSuggestions);
}

/** Accepting or rejecting a suggestion changes the text itself, even while suggesting is on. */
export function settleSuggestion(editor: PlateEditor, s: BlockSuggestion, how: "accept" | "reject") {
  const type = s.added.length > 0 && s.removed.length > 0 ? "replace" : s.updatedText.length > 0 ? "update" : s.added.length > 0 || s.blocks.some((b) => b.change === "insert") ? "insert" : "remove";
  const description = { suggestionId: s.id, keyId: getSuggestionKey(s.id), type, userId: s.userId, createdAt: s.createdAt } as const;
  editor.getApi(SuggestionPlugin).suggestion.withoutSuggestions(() => (how === "accept" ? acceptSuggestion(editor, description) : rejectSuggestion(editor, description)));
}
