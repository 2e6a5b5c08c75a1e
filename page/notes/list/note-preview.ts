import { formatDistanceToNowStrict } from "date-fns";
import type { Locale } from "date-fns";

type Block = { type?: string; text?: string; children?: Block[]; url?: string };

function parseBlocks(description: string): Block[] | null {
  try {
    const value = JSON.parse(description) as unknown;
    return Array.isArray(value) ? (value as Block[]) : null;
  } catch {
    return null;
  }
}

/** The first non-empty text among a block's children: a child's own text, or its first child's. */
function firstText(block: Block): string {
  for (const child of block.children ?? []) {
    const text = (typeof child.text === "string" ? child.text : (child.children?.[0]?.text ?? "")).trim();
    if (text) return text;
  }
  return "";
}

const hasImage = (blocks: Block[]): boolean => blocks.some((b) => b.type === "img" || b.type === "image" || hasImage(b.children ?? []));

export type NotePreview = { kind: "text"; text: string } | { kind: "image" } | { kind: "empty" };

/** One line for the note card: the first block text holding the search, else the first one. */
export function notePreview(description: string, search = ""): NotePreview {
  if (!description) return { kind: "empty" };
  const blocks = parseBlocks(description);
  if (!blocks) return { kind: "text", text: description };
  const texts = blocks.filter((b) => b.type !== "table").map(firstText).filter(Boolean);
  const needle = search.trim().toLowerCase();
  const text = (needle && texts.find((t) => t.toLowerCase().includes(needle))) || texts[0];
  if (text) return { kind: "text", text };
  return hasImage(blocks) ? { kind: "image" } : { kind: "empty" };
}

/** The first image of the body, for the card's thumbnail. */
export function firstImage(description: string): string | null {
  const find = (blocks: Block[]): string | null => {
    for (const b of blocks) {
      if ((b.type === "img" || b.type === "image") && typeof b.url === "string") return b.url;
      const inner = find(b.children ?? []);
      if (inner) return inner;
    }
    return null;
  };
  const blocks = parseBlocks(description);
  return blocks ? find(blocks) : null;
}

/** A moment as the service writes it ("yyyy-MM-dd HH:mm:ss", UTC) or as the page does (ISO 8601). */
export const parseStamp = (stamp: string) => Date.parse(stamp.includes("T") ? stamp : `${stamp.replace(" ", "T")}Z`);

/** "Agora" under a minute, else a relative phrase without "cerca de". */
export function noteAge(updatedAt: string, locale: Locale, now = Date.now()): string {
  const at = parseStamp(updatedAt);
  if (Number.isNaN(at) || now - at < 60_000) return "Agora";
  return formatDistanceToNowStrict(at, { addSuffix: true, locale }).replace(/cerca de /g, "");
}
