// How the grids search loaded rows: every word must be in the text, with a
// repeated letter ("reuniãoo", "rellatorio") counting once.

const squeeze = (text: string) => text.replace(/(.)\1+/gsu, "$1");

export function tokenizeSearch(text: string): string[] {
  const trimmed = text.trim().toLowerCase();
  return trimmed === "" ? [] : trimmed.split(/\s+/u);
}

export function matchesSearch(text: string, words: readonly string[]): boolean {
  if (words.length === 0) return true;
  const haystack = squeeze(text.toLowerCase());
  return words.every((word) => haystack.includes(squeeze(word.toLowerCase())));
}

/** What the service is asked for: the longest word (the first of equal length), repeated letters cut. */
export function highlightTerm(text: string): string {
  const trimmed = text.trim();
  if (trimmed === "") return text;
  const words = trimmed.split(/\s+/u);
  const longest = words.length === 1 ? trimmed : words.reduce((best, word) => (word.length > best.length ? word : best));
  return longest.replace(/(.)\1{2,}/gsu, "$1").replace(/(.)\1+$/su, "$1");
}
