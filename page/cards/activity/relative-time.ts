// How long ago a comment or history entry was made, and its date and time.
import { formatDistanceToNow } from "date-fns";
import { enUS, ptBR } from "date-fns/locale";

/** A stored time ("2026-12-17 10:00:00" or ISO); none when unreadable. */
export function parseStamp(stamp: string | null | undefined): Date | null {
  if (!stamp) return null;
  const date = new Date(stamp.replace(" ", "T"));
  return Number.isNaN(date.getTime()) ? null : date;
}

export function relativeTime(stamp: string | null | undefined, language: string): string {
  const date = parseStamp(stamp);
  if (!date) return "";
  const text = formatDistanceToNow(date, { addSuffix: true, locale: language === "en" ? enUS : ptBR });
  return text.replace("cerca de", "").replace(/\s+/g, " ").trim();
}

/** Two-digit day, month, four-digit year and the time in hours and minutes. */
export function stampTooltip(stamp: string | null | undefined, language: string): string {
  const date = parseStamp(stamp);
  if (!date) return "";
  const locale = language === "en" ? "en-US" : "pt-BR";
  const day = new Intl.DateTimeFormat(locale, { day: "2-digit", month: "2-digit", year: "numeric" }).format(date);
  const time = new Intl.DateTimeFormat(locale, { hour: "2-digit", minute: "2-digit" }).format(date);
  return `${day} ${time}`;
}

/** Oldest first ("asc") or newest first ("desc"); a missing time counts as 0. */
export function sortByCreation<T extends { created_at?: string | null; id?: unknown }>(items: readonly T[], order: "asc" | "desc"): T[] {
  const time = (item: T) => parseStamp(item.created_at)?.getTime() ?? 0;
  // within one second the service's order holds: the later id was made later
  const id = (item: T) => (typeof item.id === "number" ? item.id : 0);
  const asc = (a: T, b: T) => time(a) - time(b) || id(a) - id(b);
  return [...items].sort((a, b) => (order === "asc" ? asc(a, b) : asc(b, a)));
}
