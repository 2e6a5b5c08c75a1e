/** A piece of inline markdown as the reader shows it. */
export type InlineNode =
  | { kind: "text"; text: string }
  | { kind: "emoji"; text: string }
  | { kind: "code"; text: string }
  | { kind: "bold" | "italic" | "strike" | "underline"; children: InlineNode[] };

const ESCAPE = "[\\\\\\u2060]";
const NOT_ESCAPED = `(?<!${ESCAPE})`;
const WORD = /[\p{L}\p{N}_]/u;

/** The alternatives in the order they are tried at each position. */
const RULES: { kind: "bold" | "italic" | "strike" | "code" | "underline"; pattern: RegExp; wordBound?: boolean }[] = [
  { kind: "bold", pattern: new RegExp(String.raw`\*\*(.+?)${NOT_ESCAPED}\*\*`, "uy") },
  { kind: "bold", pattern: new RegExp(String.raw`\*([^*]+?)${NOT_ESCAPED}\*`, "uy") },
  { kind: "italic", pattern: new RegExp(String.raw`_(.+?)${NOT_ESCAPED}_(?![\p{L}\p{N}_])`, "uy"), wordBound: true },
  { kind: "strike", pattern: new RegExp(String.raw`~~(.+?)${NOT_ESCAPED}~~`, "uy") },
  { kind: "strike", pattern: new RegExp(String.raw`~([^~]+?)${NOT_ESCAPED}~`, "uy") },
  { kind: "strike", pattern: new RegExp(String.raw`\u02DC([^\u02DC]+?)${NOT_ESCAPED}\u02DC`, "uy") },
  { kind: "code", pattern: /`([^`]+)`/uy },
  { kind: "underline", pattern: /<u>(.+?)<\/u>/uy },
];
const MARK_START = /[*_~\u02DC`<]/;

/** A backslash or word joiner before a mark character only keeps the mark from reading as one. */
export const dropEscapes = (text: string) => text.replace(/[\\\u2060](?=[*_~\u02DC`])/g, "");

const EMOJI = /(\p{Extended_Pictographic}(?:[\uFE0F\u200D]\p{Extended_Pictographic}?)*\uFE0F?|[\u{1F1E6}-\u{1F1FF}]{2})/gu;

function plain(text: string, into: InlineNode[]): void {
  const cleaned = dropEscapes(text);
  let last = 0;
  for (const match of cleaned.matchAll(EMOJI)) {
    if (match.index > last) into.push({ kind: "text", text: cleaned.slice(last, match.index) });
    into.push({ kind: "emoji", text: match[0] });
    last = match.index + match[0].length;
  }
  if (last < cleaned.length) into.push({ kind: "text", text: cleaned.slice(last) });
}

export interface MarkSpan {
  kind: "bold" | "italic" | "strike" | "code" | "underline";
  /** The span as written, marks included. */
  raw: string;
  inner: string;
  /** The mark character(s) on each side. */
  mark: string;
}

/** The emphasis span starting at `i`, the first alternative that matches; none when escaped. */
export function markAt(text: string, i: number): MarkSpan | undefined {
  const char = text[i];
  if (char === undefined || !MARK_START.test(char)) return undefined;
  if (i > 0 && (text[i - 1] === "\\" || text[i - 1] === "\u2060")) return undefined;
  for (const rule of RULES) {
    if (rule.wordBound && i > 0 && WORD.test(text[i - 1]!)) continue;
    rule.pattern.lastIndex = i;
    const match = rule.pattern.exec(text);
    if (!match || match[1] === undefined || match[1] === "") continue;
    const raw = match[0];
    const mark = rule.kind === "underline" ? "<u>" : raw.slice(0, raw.indexOf(match[1]));
    return { kind: rule.kind, raw, inner: match[1], mark };
  }
  return undefined;
}

/** Reads emphasis marks, code and underline tags; malformed marks stay as typed. */
export function parseInline(text: string): InlineNode[] {
  const nodes: InlineNode[] = [];
  let plainStart = 0;
  let i = 0;
  while (i < text.length) {
    const span = markAt(text, i);
    if (!span) {
      i += 1;
      continue;
    }
    plain(text.slice(plainStart, i), nodes);
    nodes.push(span.kind === "code" ? { kind: "code", text: span.inner } : { kind: span.kind, children: parseInline(span.inner) });
    i += span.raw.length;
    plainStart = i;
  }
  plain(text.slice(plainStart), nodes);
  return nodes;
}
