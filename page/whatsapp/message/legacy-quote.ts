/** A quote written into the text by older senders: "> *Author:* excerpt", a line break, then the body. */
const LEGACY_QUOTE = /^> \*([^*\n]+):\* ([^\n]*)\n([\s\S]*)$/;

export interface LegacyQuote {
  author: string;
  excerpt: string;
  body: string;
}

/** The author, excerpt and body of a text in the legacy quote form, or null. The page never writes this form itself. */
export function parseLegacyQuote(text: string): LegacyQuote | null {
  const match = LEGACY_QUOTE.exec(text);
  if (!match) return null;
  return { author: match[1]!, excerpt: match[2]!, body: match[3]! };
}
