import { markAt } from "./inline-markdown";
import { linkifyPattern, safeHref } from "./link-pattern";
import { MENTION_ID, MENTION_NAME } from "./editor-text";

export interface MentionRenderer {
  /** Names that may follow "@". */
  names: readonly string[];
  /** The editor's mention element for one of those names. */
  make: (name: string, doc: Document) => Element;
}

export interface LoaderOptions {
  mentions?: MentionRenderer;
  /** Emphasis stays as typed, shown as highlighted spans, instead of becoming formatting. */
  rawHint?: boolean;
}

export const HIGHLIGHT_MARK = "data-md-mark";

const FENCE = /^```/;
const BULLET = /^\s*[-*+]\s+(.*)$/;
const NUMBERED = /^\s*\d+\.\s+(.*)$/;
const QUOTE = /^\s*>\s*(.*)$/;
const BRACKET_LINK = /\[([^\]]+)\]\(([^)\s]+)\)/y;
const UNDERLINE_TAG = /<u>(.+?)<\/u>/y;
const FORMAT_TAG = { bold: "strong", italic: "em", strike: "s", code: "code", underline: "u" } as const;

/** A default mention element: what the mention field draws and the writer reads back. */
export function mentionElement(name: string, id: string | number, doc: Document = document): Element {
  const chip = doc.createElement("span");
  chip.setAttribute(MENTION_ID, String(id));
  chip.setAttribute(MENTION_NAME, name);
  chip.setAttribute("contenteditable", "false");
  chip.setAttribute("data-slot", "mention-chip");
  chip.textContent = `@${name}`;
  return chip;
}

function inline(text: string, doc: Document, options: LoaderOptions, into: Node): void {
  const names = [...(options.mentions?.names ?? [])].filter((n) => n !== "").sort((a, b) => b.length - a.length);
  // Addresses stay exactly as written: find them first and step over them.
  const links = [...text.matchAll(linkifyPattern())].map((m) => [m.index, m.index + m[0].length] as const);
  let buffer = "";
  const flush = () => {
    if (buffer) into.appendChild(doc.createTextNode(buffer));
    buffer = "";
  };
  let i = 0;
  while (i < text.length) {
    const link = links.find(([start]) => start === i);
    if (link) {
      buffer += text.slice(link[0], link[1]);
      i = link[1];
      continue;
    }
    BRACKET_LINK.lastIndex = i;
    const bracket = BRACKET_LINK.exec(text);
    if (bracket) {
      flush();
      const anchor = doc.createElement("a");
      anchor.setAttribute("href", safeHref(bracket[2]!));
      anchor.textContent = bracket[1]!;
      into.appendChild(anchor);
      i += bracket[0].length;
      continue;
    }
    if (text[i] === "@" && options.mentions) {
      const rest = text.slice(i + 1);
      const name = names.find((candidate) => rest.startsWith(candidate));
      if (name) {
        flush();
        into.appendChild(options.mentions.make(name, doc));
        i += 1 + name.length;
        continue;
      }
    }
    UNDERLINE_TAG.lastIndex = i;
    const underline = options.rawHint ? UNDERLINE_TAG.exec(text) : null;
    const span = underline ? undefined : markAt(text, i);
    if (underline) {
      flush();
      const u = doc.createElement("u");
      inline(underline[1]!, doc, options, u);
      into.appendChild(u);
      i += underline[0].length;
      continue;
    }
    if (span) {
      flush();
      if (options.rawHint && span.kind !== "underline") {
        const highlight = doc.createElement("span");
        highlight.setAttribute(HIGHLIGHT_MARK, span.mark);
        highlight.textContent = span.raw;
        into.appendChild(highlight);
        into.appendChild(doc.createTextNode("\u200B"));
      } else {
        const element = doc.createElement(FORMAT_TAG[span.kind]);
        if (span.kind === "code") element.textContent = span.inner;
        else inline(span.inner, doc, options, element);
        into.appendChild(element);
      }
      i += span.raw.length;
      continue;
    }
    buffer += text[i];
    i += 1;
  }
  flush();
}

function codeBlock(lines: string[], doc: Document): Element {
  const pre = doc.createElement("pre");
  const body = doc.createElement("code");
  body.textContent = lines.join("\n");
  pre.appendChild(body);
  return pre;
}

/**
 * A message text as editor content: built as nodes, never as markup text, so
 * nothing in the text (a quote in an address, a tag) can become markup.
 */
export function textToEditorNodes(text: string, options: LoaderOptions = {}, doc: Document = document): DocumentFragment {
  const fragment = doc.createDocumentFragment();
  const lines = text.split("\n");
  let list = null as Element | null;
  let quote = null as Element | null;
  let code: string[] | null = null;
  let lastWasLine = false;
  const close = () => {
    list = null;
    quote = null;
  };
  for (const line of lines) {
    if (code) {
      if (FENCE.test(line.trim())) {
        fragment.appendChild(codeBlock(code, doc));
        code = null;
        lastWasLine = false;
      } else code.push(line);
      continue;
    }
    if (FENCE.test(line.trim())) {
      close();
      code = [];
      continue;
    }
    const bullet = BULLET.exec(line);
    const numbered = bullet ? null : NUMBERED.exec(line);
    const quoted = bullet || numbered ? null : QUOTE.exec(line);
    if (bullet || numbered) {
      const tag = bullet ? "UL" : "OL";
      if (quote || list?.tagName !== tag) {
        close();
        list = doc.createElement(tag.toLowerCase());
        fragment.appendChild(list);
      }
      const item = doc.createElement("li");
      inline((bullet ?? numbered)![1]!, doc, options, item);
      list!.appendChild(item);
      lastWasLine = false;
      continue;
    }
    if (quoted) {
      if (!quote) {
        close();
        quote = doc.createElement("blockquote");
        fragment.appendChild(quote);
      } else quote.appendChild(doc.createElement("br"));
      inline(quoted[1]!, doc, options, quote);
      lastWasLine = false;
      continue;
    }
    close();
    if (lastWasLine) fragment.appendChild(doc.createElement("br"));
    inline(line, doc, options, fragment);
    lastWasLine = true;
  }
  // An unclosed fence keeps its lines as code.
  if (code) fragment.appendChild(codeBlock(code, doc));
  return fragment;
}
