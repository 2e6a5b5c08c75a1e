// The few lines a card note's tile shows of its body.

export type PreviewLine =
  | { kind: "paragraph"; text: string }
  | { kind: "heading"; text: string }
  | { kind: "check"; text: string; checked: boolean }
  | { kind: "bullet"; text: string }
  | { kind: "image"; url: string };

export const PREVIEW_LINES = 9;

type Node = { type?: unknown; text?: unknown; children?: unknown; checked?: unknown; url?: unknown; src?: unknown };
const textOf = (node: unknown): string => {
  if (!node || typeof node !== "object") return "";
  const n = node as Node;
  if (typeof n.text === "string") return n.text;
  return Array.isArray(n.children) ? n.children.map(textOf).join("") : "";
};

/** Up to nine lines: a plain-text body by its non-empty lines, a document block by block. */
export function previewLines(description: string): PreviewLine[] {
  let blocks: unknown;
  try {
    blocks = JSON.parse(description);
  } catch {
    blocks = undefined;
  }
  if (!Array.isArray(blocks)) {
    return description
      .split(/\r?\n/)
      .map((line) => line.trim())
      .filter(Boolean)
      .slice(0, PREVIEW_LINES)
      .map((text) => ({ kind: "paragraph" as const, text }));
  }
  const lines: PreviewLine[] = [];
  for (const block of blocks as Node[]) {
    if (lines.length >= PREVIEW_LINES) break;
    if (!block || typeof block !== "object") continue;
    const type = typeof block.type === "string" ? block.type : "";
    const text = textOf(block);
    if (type === "img" || type === "image") {
      const url = typeof block.url === "string" ? block.url : typeof block.src === "string" ? block.src : "";
      if (url) lines.push({ kind: "image", url });
    } else if (type.startsWith("h")) {
      if (text.trim()) lines.push({ kind: "heading", text });
    } else if (type === "action_item" || type === "todo_li" || "checked" in block) {
      lines.push({ kind: "check", text, checked: block.checked === true });
    } else if (type === "ul" || type === "ol") {
      for (const child of Array.isArray(block.children) ? block.children : []) lines.push({ kind: "bullet", text: textOf(child) });
    } else if (text.trim()) lines.push({ kind: "paragraph", text });
  }
  return lines.slice(0, PREVIEW_LINES);
}
