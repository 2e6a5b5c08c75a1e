/** The count, a blank and the word, with "s" unless the count is exactly 1; no digit grouping. */
export const countLabel = (count: number, word: string) => `${count} ${word}${count === 1 ? "" : "s"}`;

const numberFormats = new Map<string, Intl.NumberFormat>();
/** A figure with the interface language's digit grouping. */
export function groupedNumber(value: number, language: string): string {
  let formatter = numberFormats.get(language);
  if (!formatter) {
    formatter = new Intl.NumberFormat(language);
    numberFormats.set(language, formatter);
  }
  return formatter.format(value);
}

/** A stored date ("yyyy-MM-dd HH:mm:ss", UTC, or ISO) as a Date; null when missing or unreadable. */
export function parseWireDate(value: unknown): Date | null {
  if (typeof value !== "string" || value === "") return null;
  const iso = /^\d{4}-\d{2}-\d{2} \d{2}:\d{2}(:\d{2})?$/.test(value) ? `${value.replace(" ", "T")}Z` : value;
  const date = new Date(iso);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** Day, month and year (and the time when asked) in the interface language's local form; "—" when missing. */
export function shownDate(value: unknown, language: string, withTime = false): string {
  const date = parseWireDate(value);
  if (!date) return "—";
  return new Intl.DateTimeFormat(language, {
    day: "2-digit",
    month: "2-digit",
    year: "numeric",
    ...(withTime ? { hour: "2-digit", minute: "2-digit" } : {}),
  }).format(date);
}
