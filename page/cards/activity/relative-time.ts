// How long ago a comment or history entry was made, and its date and time.
import { formatDistanceToNow } from "date-fns";
import { enUS, ptBR } from "date-fns/locale";
import { formatWireTime, parseWireTime } from "../../core/time";

export function relativeTime(stamp: string | null | undefined, language: string): string {
  const date = parseWireTime(stamp);
  if (!date) return "";
  const text = formatDistanceToNow(date, { addSuffix: true, locale: language === "en" ? enUS : ptBR });
  return text.replace("cerca de", "").replace(/\s+/g, " ").trim();
}

/** Two-digit day, month, four-digit year and the time in hours and minutes, in the person's zone. */
export function stampTooltip(stamp: string | null | undefined, language: string): string {
  return formatWireTime(stamp, language === "en" ? "MM/dd/yyyy hh:mm a" : "dd/MM/yyyy HH:mm");
}

/** Oldest first ("asc") or newest first ("desc"); a missing time counts as 0. */
export function sortByCreation<T extends { created_at?: string | null; id?: unknown }>(items: readonly T[], order: "asc" | "desc"): T[] {
  const time = (item: T) => parseWireTime(item.created_at)?.getTime() ?? 0;
  // within one second the service's order holds: the later id was made later
  const id = (item: T) => (typeof item.id === "number" ? item.id : 0);
  const asc = (a: T, b: T) => time(a) - time(b) || id(a) - id(b);
  return [...items].sort((a, b) => (order === "asc" ? asc(a, b) : asc(b, a)));
}
