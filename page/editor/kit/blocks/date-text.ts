import { startLanguage } from "../../../core/translations";

const dayStart = (date: Date) => new Date(date.getFullYear(), date.getMonth(), date.getDate()).getTime();
const DAY = 86_400_000;

/** The stored form of a day: "Mon Dec 14 2026". */
export const storedDate = (date: Date) => date.toDateString();

// one formatter per locale: making one for each chip costs most of a long note's date chips
const longFormats = new Map<string, Intl.DateTimeFormat>();

/** A day in the page's locale: day number, full month name and year. */
export function longDate(date: Date, locale: string = startLanguage): string {
  let format = longFormats.get(locale);
  if (!format) {
    format = new Intl.DateTimeFormat(locale, { day: "numeric", month: "long", year: "numeric" });
    longFormats.set(locale, format);
  }
  return format.format(date);
}

/** What a date chip shows: "Today", "Yesterday", "Tomorrow" or the long date; "Pick a date" without one. */
export function dateChipText(stored: string | undefined, now = new Date(), locale?: string): string {
  if (!stored) return "Pick a date";
  const date = new Date(stored);
  const offset = Math.round((dayStart(date) - dayStart(now)) / DAY);
  if (offset === 0) return "Today";
  if (offset === -1) return "Yesterday";
  if (offset === 1) return "Tomorrow";
  return longDate(date, locale);
}
