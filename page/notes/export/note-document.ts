// A note's body read for export: its top-level blocks, the runs of text with
// their marks, and the markers of the list items the editor writes as
// paragraphs with `listStyleType` and `indent`.

export interface ExportNode {
  type?: string;
  text?: string;
  children?: ExportNode[];
  url?: string;
  image?: string;
  title?: string;
  description?: string;
  siteName?: string;
  listStyleType?: string;
  indent?: number;
  checked?: boolean;
  bold?: boolean;
  italic?: boolean;
  underline?: boolean;
  [field: string]: unknown;
}

export interface Run {
  text: string;
  bold: boolean;
  italic: boolean;
  underline: boolean;
}

/** The blocks of a stored body: a JSON string or an array; anything else gives none. */
export function bodyBlocks(description: unknown): ExportNode[] {
  let value = description;
  if (typeof value === "string") {
    try {
      value = JSON.parse(value);
    } catch {
      return [];
    }
  }
  return Array.isArray(value) ? value.filter((n): n is ExportNode => n !== null && typeof n === "object") : [];
}

/** The runs of a node's children, depth-first; empty texts give none. */
export function runsOf(node: ExportNode): Run[] {
  const runs: Run[] = [];
  for (const child of node.children ?? []) {
    if (!child || typeof child !== "object") continue;
    if (typeof child.text === "string") {
      if (child.text !== "") runs.push({ text: child.text, bold: child.bold === true, italic: child.italic === true, underline: child.underline === true });
    } else if (Array.isArray(child.children)) runs.push(...runsOf(child));
  }
  return runs;
}

/** Heading level 1–6 of an "h1"…"h6" node, else null. */
export function headingLevel(node: ExportNode): number | null {
  const match = /^h([1-6])$/.exec(node.type ?? "");
  return match ? Number(match[1]) : null;
}

/** Every picture address of the document (img `url`, link preview `image`), depth-first, each once. */
export function imageAddresses(blocks: readonly ExportNode[]): string[] {
  const seen = new Set<string>();
  const visit = (node: ExportNode) => {
    if (node.type === "img" && typeof node.url === "string") seen.add(node.url);
    if (node.type === "link-preview" && typeof node.image === "string") seen.add(node.image);
    for (const child of node.children ?? []) if (child && typeof child === "object") visit(child);
  };
  blocks.forEach(visit);
  return [...seen];
}

export type ListMarker = { kind: "bullet" } | { kind: "number"; n: number } | { kind: "todo"; checked: boolean };

const NUMBERED = new Set(["decimal", "decimal-leading-zero", "lower-alpha", "upper-alpha", "lower-roman", "upper-roman", "lower-latin", "upper-latin"]);

/**
 * The marker of each block that is a list item in the editor's form (null for
 * the others): bullets, numbers counted per indent level, to-do boxes. A
 * block that is no list item ends every list; a shallower item ends the
 * deeper ones.
 */
export function listMarkers(blocks: readonly ExportNode[]): Array<{ marker: ListMarker; indent: number } | null> {
  const counters: Array<{ type: string; n: number } | undefined> = [];
  return blocks.map((block) => {
    const type = typeof block.listStyleType === "string" ? block.listStyleType : "";
    if (!type) {
      counters.length = 0;
      return null;
    }
    const indent = Math.max(1, Math.round(Number(block.indent) || 1));
    counters.length = indent + 1;
    const before = counters[indent];
    const n = before && before.type === type ? before.n + 1 : 1;
    counters[indent] = { type, n };
    const marker: ListMarker = type === "todo" ? { kind: "todo", checked: block.checked === true } : NUMBERED.has(type) ? { kind: "number", n } : { kind: "bullet" };
    return { marker, indent };
  });
}

/** Characters XML 1.0 cannot hold (control characters but tab, line feed and carriage return, lone surrogates, U+FFFE/U+FFFF). */
// eslint-disable-next-line no-control-regex
const XML_INVALID = /[\u0000-\u0008\u000B\u000C\u000E-\u001F\uFFFE\uFFFF]|[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;

/** Text as element content: "&", "<" and ">" escaped, characters XML cannot hold dropped. */
export const xmlText = (text: string) => text.replace(XML_INVALID, "").replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");

/** The 27 printable characters Windows-1252 places between 0x80 and 0x9F. */
const CP1252_EXTRA = "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ";

/** What the PDF standard fonts can draw: tabs as four spaces, then Latin-1 and the Windows-1252 extras only. */
export function pdfText(text: string): string {
  let out = "";
  for (const ch of text.replace(/\t/g, "    ")) {
    const code = ch.codePointAt(0)!;
    if ((code >= 32 && code <= 126) || (code >= 160 && code <= 255) || CP1252_EXTRA.includes(ch)) out += ch;
  }
  return out;
}
