// The card views' search rule, as the page applies it: the service is sent one
// term (the text for one word, else its longest word), and every word must be
// in the title. Runs of a repeated letter count as one ("socorrooo").

const collapseRepeats = (text: string) => text.replace(/(.)\1+/gu, "$1");
const collapseTriples = (text: string) => text.replace(/(.)\1{2,}/gu, "$1");

export function searchWords(text: string): string[] {
  const trimmed = text.trim();
  return trimmed === "" ? [] : trimmed.toLowerCase().split(/\s+/u);
}

/** The one term the SQL narrows by. */
export function searchTermOf(text: string): string {
  const trimmed = text.trim();
  if (trimmed === "") return "";
  const words = trimmed.split(/\s+/u);
  const term = words.length === 1 ? trimmed : words.reduce((longest, word) => (word.length > longest.length ? word : longest), "");
  return collapseTriples(term).replace(/(.)\1+$/u, "$1");
}

/** Whether a title holds every word of a search of two or more words; one word is the SQL's alone. */
export function titleMatcher(text: string): (title: string) => boolean {
  const words = searchWords(text);
  if (words.length < 2) return () => true;
  const needles = words.map(collapseRepeats);
  return (title) => {
    const folded = collapseRepeats(title.toLowerCase());
    return needles.every((needle) => folded.includes(needle));
  };
}
