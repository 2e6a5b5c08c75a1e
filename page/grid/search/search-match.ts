// One search rule for every card view: the service gets one term, the page
// keeps only titles holding every word. Typing "socorrooo" or "caaasa" still
// finds the card, so runs of a repeated letter count as one; accents count.

/** Every run of two or more equal characters as one character (a plain loop: this runs per title of a list). */
function collapseRepeats(text: string): string {
  let out = "";
  let previous = "";
  for (const ch of text) {
    if (ch !== previous) out += ch;
    previous = ch;
  }
  return out;
}

/** Runs of three or more equal characters as one character. */
const collapseTriples = (text: string) => text.replace(/(.)\1{2,}/gu, "$1");

/** The lower-case words of a search text. */
export function tokenizeSearch(text: string): string[] {
  const trimmed = text.trim();
  if (trimmed === "") return [];
  return trimmed.toLowerCase().split(/\s+/u).filter((word) => word !== "");
}

/** A text as the search compares it: lower case, repeated letters as one. */
export const foldForSearch = (text: string) => collapseRepeats(text.toLowerCase());

/** A test of folded texts against the words, the words prepared once for a whole list. */
export function searchMatcher(words: readonly string[]): (folded: string) => boolean {
  if (words.length === 0) return () => true;
  const needles = words.map(foldForSearch);
  return (folded) => needles.every((needle) => folded.includes(needle));
}

/** Whether the text holds every word, repeated letters collapsed on both sides. */
export function matchesSearch(text: string, words: readonly string[]): boolean {
  return searchMatcher(words)(foldForSearch(text));
}

/** The one term sent to the service: the text itself for one word, else its longest word (the first of equals). */
export function highlightTerm(text?: string | null): string {
  const source = text ?? "";
  const trimmed = source.trim();
  if (trimmed === "") return source;
  const words = trimmed.split(/\s+/u);
  let term = words.length === 1 ? trimmed : words.reduce((longest, word) => (word.length > longest.length ? word : longest), "");
  term = collapseTriples(term);
  return term.replace(/(.)\1+$/u, "$1");
}
