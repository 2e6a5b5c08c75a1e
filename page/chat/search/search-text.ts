import { format, isToday, isYesterday } from "date-fns";
import { enUS, ptBR } from "date-fns/locale";

const SHORT = 200;
const AROUND = 100;

/**
 * The part of a hit's text a row shows: a short text whole; a long one cut
 * around the first match (ignoring case), else its start, with "..." where cut.
 */
export function excerptOf(text: string, search: string): string {
  if (text.length <= SHORT) return text;
  const needle = search.toLowerCase();
  const at = needle === "" ? -1 : text.toLowerCase().indexOf(needle);
  if (at < 0) return `${text.slice(0, SHORT)}...`;
  const start = Math.max(0, at - AROUND);
  const end = Math.min(text.length, at + needle.length + AROUND);
  return `${start > 0 ? "..." : ""}${text.slice(start, end)}${end < text.length ? "..." : ""}`;
}

/** The text cut into plain and matching parts; the search is compared literally, ignoring case. */
export function highlightParts(text: string, search: string): { text: string; match: boolean }[] {
  const needle = search.toLowerCase();
  if (needle === "") return [{ text, match: false }];
  const lower = text.toLowerCase();
  const parts: { text: string; match: boolean }[] = [];
  let from = 0;
  for (let at = lower.indexOf(needle); at >= 0; at = lower.indexOf(needle, at + needle.length)) {
    if (at > from) parts.push({ text: text.slice(from, at), match: false });
    parts.push({ text: text.slice(at, at + needle.length), match: true });
    from = at + needle.length;
  }
  if (from < text.length) parts.push({ text: text.slice(from), match: false });
  return parts;
}

export type PageNumber = number | "gap";

/** The page numbers of the pagination, with gaps, around the current page. */
export function searchPageNumbers(current: number, last: number): PageNumber[] {
  if (last <= 5) return Array.from({ length: last }, (_, i) => i + 1);
  if (current <= 3) return [1, 2, 3, 4, "gap", last];
  if (current >= last - 2) return [1, "gap", last - 3, last - 2, last - 1, last];
  return [1, "gap", current - 1, current, current + 1, "gap", last];
}

/** Global hits split into pages of 20: the last page, and the shown one kept within it. */
export function clientPage<T>(hits: readonly T[], wanted: number, size = 20): { page: number; last: number; rows: T[] } {
  const last = Math.max(1, Math.ceil(hits.length / size));
  const page = Math.min(Math.max(1, wanted), last);
  return { page, last, rows: hits.slice((page - 1) * size, page * size) };
}

/** A hit's time: "HH:mm" today, "Ontem às HH:mm" yesterday, else "dd MMM, HH:mm". */
export function formatMessageTime(value: string | null | undefined, language: string, yesterdayAt: (time: string) => string): string {
  if (!value) return "";
  const date = new Date(value);
  if (Number.isNaN(date.getTime())) return "";
  const time = format(date, "HH:mm");
  if (isToday(date)) return time;
  if (isYesterday(date)) return yesterdayAt(time);
  return format(date, "dd MMM, HH:mm", { locale: language.startsWith("en") ? enUS : ptBR });
}
