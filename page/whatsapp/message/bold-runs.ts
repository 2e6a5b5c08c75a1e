/**
 * WhatsApp's single-asterisk bold: an asterisk, a first character that is
 * neither blank nor an asterisk, optionally more characters without
 * asterisks or line breaks ending on one that is neither blank nor an
 * asterisk, and a closing asterisk.
 */
const BOLD = /\*([^\s*](?:[^*\n]*[^\s*])?)\*/g;

export type TextPart = { bold: boolean; text: string };

/** The text cut into plain and bold parts; the asterisks of a bold run are dropped. */
export function splitBold(text: string): TextPart[] {
  const parts: TextPart[] = [];
  let at = 0;
  for (const match of text.matchAll(BOLD)) {
    if (match.index > at) parts.push({ bold: false, text: text.slice(at, match.index) });
    parts.push({ bold: true, text: match[1]! });
    at = match.index + match[0].length;
  }
  if (at < text.length) parts.push({ bold: false, text: text.slice(at) });
  return parts;
}

/** The body cut to its first 1300 characters (and "…") unless expanded. */
export function collapsedBody(text: string, limit: number, expanded: boolean): { text: string; collapsible: boolean } {
  if (text.length <= limit) return { text, collapsible: false };
  return { text: expanded ? text : `${text.slice(0, limit)}…`, collapsible: true };
}
