/**
 * The stored form of formatted text (note bodies, card descriptions, card
 * notes, discussion comments): a JSON array of block elements whose leaves
 * carry marks. The service keeps it as opaque text; only the page reads it.
 */

/** A text leaf: its text and any marks (`bold: true`, `color: "…"` …). */
export interface RichTextLeaf {
  text: string;
  [mark: string]: unknown;
}

/** An element: its kind, its children and the attributes of that kind. */
export interface RichTextElement {
  type: string;
  children: RichTextNode[];
  id?: string;
  [attribute: string]: unknown;
}

export type RichTextNode = RichTextElement | RichTextLeaf;

/** A whole document: the top-level blocks in order. */
export type RichTextDocument = RichTextElement[];

/** One paragraph holding one empty leaf: what an empty text or a malformed value opens as. */
export const emptyRichTextDocument: Readonly<RichTextDocument> = Object.freeze([
  Object.freeze({ type: "p", children: Object.freeze([Object.freeze({ text: "" })]) as unknown as RichTextNode[] }),
]) as unknown as Readonly<RichTextDocument>;

// Editors normalise their initial value in place, so every reader gets its own copy.
const freshEmpty = (): RichTextDocument => [{ type: "p", children: [{ text: "" }] }];

const paragraphOf = (text: string): RichTextDocument => [{ type: "p", children: [{ text }] }];

function parseJson(text: string): { ok: true; value: unknown } | { ok: false } {
  try {
    return { ok: true, value: JSON.parse(text) };
  } catch {
    return { ok: false };
  }
}

/**
 * A stored text as a document. Text that is not JSON is an older plain-text
 * record and opens as one paragraph holding it unchanged; JSON that is not an
 * array opens as the empty document.
 */
export function parseRichText(stored: string | null | undefined): RichTextDocument {
  if (!stored) return freshEmpty();
  const parsed = parseJson(stored);
  if (!parsed.ok) return paragraphOf(stored);
  return Array.isArray(parsed.value) ? (parsed.value as RichTextDocument) : freshEmpty();
}

/**
 * The stricter reading of the task-creation dialog: an empty array is the
 * empty document too, and blank non-JSON text gives nothing to show.
 */
export function parseDraftRichText(stored: string | null | undefined): RichTextDocument {
  if (!stored) return freshEmpty();
  const parsed = parseJson(stored);
  if (!parsed.ok) return stored.trim() === "" ? freshEmpty() : paragraphOf(stored);
  return Array.isArray(parsed.value) && parsed.value.length > 0 ? (parsed.value as RichTextDocument) : freshEmpty();
}

/** Compact JSON: hosts compare this text with their last save, so one document gives one text. */
export function serializeRichText(document: readonly RichTextNode[]): string {
  return JSON.stringify(document);
}

// Kinds that are content by themselves, even with nothing typed in them.
const CONTENT_KINDS: ReadonlySet<string> = new Set([
  "img",
  "image",
  "video",
  "audio",
  "file",
  "media_embed",
  "media_video",
  "media_audio",
  "media_file",
  "media_embed_link",
  "table",
  "hr",
  "horizontal_rule",
  "divider",
  "mention",
  "date",
  "toggle",
  "column_group",
  "equation",
  "inline_equation",
  "link_preview",
  "excalidraw",
  "code_block",
  "checkList",
  "check_list",
]);

// Values nested deeper than this are treated as empty rather than walked.
const MAX_DEPTH = 20;

const isNonBlank = (value: unknown): boolean => typeof value === "string" && value.trim() !== "";

function examine(value: unknown, depth: number): boolean {
  if (value === undefined || value === null) return false;
  if (depth > MAX_DEPTH) return false;
  if (typeof value === "string") return value.trim() !== "";
  if (Array.isArray(value)) return value.some((entry) => examine(entry, depth + 1));
  if (typeof value !== "object") return false;
  const node = value as Record<string, unknown>;
  if (isNonBlank(node.text)) return true;
  if (typeof node.type === "string" && CONTENT_KINDS.has(node.type)) return true;
  if (isNonBlank(node.url) || isNonBlank(node.src)) return true;
  return examine(node.children, depth + 1) || examine(node.content, depth + 1) || examine(node.caption, depth + 1);
}

/** Whether a stored value (a document, its text, plain text, a flag) has anything to show. Never throws. */
export function hasRichText(value: unknown): boolean {
  if (typeof value === "boolean") return value;
  if (typeof value === "number") return value !== 0;
  if (typeof value === "string") {
    const trimmed = value.trim();
    if (trimmed === "") return false;
    if (trimmed.startsWith("[") || trimmed.startsWith("{")) {
      const parsed = parseJson(trimmed);
      return parsed.ok ? examine(parsed.value, 0) : examine(trimmed, 0);
    }
    return examine(trimmed, 0);
  }
  return examine(value, 0);
}

/** Whether a card shows the description marker: its current or its older description has content. */
export function hasCardDescription(card: unknown): boolean {
  if (typeof card !== "object" || card === null) return false;
  const { annotation, content } = card as { annotation?: unknown; content?: unknown };
  return hasRichText(annotation) || hasRichText(content);
}

/** The group mentions chat texts write after "user:". */
export type GroupMention = "all" | "here" | "channel";

/** One mention a text carries, as the service is told about it with a save. */
export interface MentionEntry {
  type: "mention";
  value: string;
  user_id: number | GroupMention;
  id: string;
}

const GROUPS: ReadonlySet<string> = new Set<GroupMention>(["all", "here", "channel"]);
const MENTION_PREFIX = "user:";
const PERSON_ID = /^(\d{1,15})$/;

function mentionTarget(rest: string): number | GroupMention | null {
  if (GROUPS.has(rest)) return rest as GroupMention;
  const match = PERSON_ID.exec(rest);
  return match ? Number.parseInt(match[1]!, 10) : null;
}

function firstLeafText(children: unknown): string {
  if (!Array.isArray(children)) return "";
  const first: unknown = children[0];
  if (typeof first === "object" && first !== null && typeof (first as { text?: unknown }).text === "string") {
    return (first as { text: string }).text;
  }
  return "";
}

/**
 * The person mentions of a stored text, depth first in document order (the
 * same person twice gives two entries). Malformed text gives none.
 */
export function extractMentions(stored: string | null | undefined): MentionEntry[] {
  if (!stored) return [];
  const parsed = parseJson(stored);
  if (!parsed.ok || !Array.isArray(parsed.value)) return [];
  const found: MentionEntry[] = [];
  const visit = (node: unknown): void => {
    if (typeof node !== "object" || node === null) return;
    const { type, url, id, children } = node as Record<string, unknown>;
    if (type === "a" && typeof url === "string" && url.startsWith(MENTION_PREFIX)) {
      const target = mentionTarget(url.slice(MENTION_PREFIX.length));
      if (target !== null) {
        found.push({ type: "mention", value: firstLeafText(children), user_id: target, id: typeof id === "string" ? id : "" });
      }
    }
    if (Array.isArray(children)) children.forEach(visit);
  };
  parsed.value.forEach(visit);
  return found;
}

