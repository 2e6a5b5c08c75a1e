// One search rule for every card view: the service gets one term, the page
// keeps only titles holding every word. Typing "socorrooo" or "caaasa" still
// finds the card, so runs of a repeated letter count as one; accents count.

/** Runs of `limit` or more equal characters become one character. */
function collapseRuns(text: string, limit = 2): string {
  return text.replace(new RegExp(`(.)\\1{${limit - 1},}`, "gu"), "$1");
}

/** The lower-case words of a search text. */
export function tokenizeSearch(text: string): string[] {
  const trimmed = text.trim();
  if (trimmed === "") return [];
  return trimmed.toLowerCase().split(/\s+/u).filter((word) => word !== "");
}

/** Whether the text holds every word, repeated letters collapsed on both sides. */
export function matchesSearch(text: string, words: readonly string[]): boolean {
  if (words.length === 0) return true;
  const haystack = collapseRuns(text.toLowerCase());
  return words.every((word) => haystack.includes(collapseRuns(word.toLowerCase())));
}

/** The one term sent to the service: the text itself for one word, else its longest word (the first of equals). */
export function highlightTerm(text?: string | null): string {
  const source = text ?? "";
  const trimmed = source.trim();
  if (trimmed === "") return source;
  const words = trimmed.split(/\s+/u);
  let term = words.length === 1 ? trimmed : words.reduce((longest, word) => (word.length > longest.length ? word : longest), "");
  term = collapseRuns(term, 3);
  return term.replace(/(.)\1+$/u, "$1");
}
