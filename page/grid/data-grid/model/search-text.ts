// What the grid's text filter matches a cell against: dates also in the
// day-first forms people type, lists and records by their names.
import { dayMonthYear } from "./grid-dates";

type Obj = Record<string, unknown>;
const pad = (n: number) => String(n).padStart(2, "0");

const ISO_LIKE = /^(\d{4})[-/](\d{2})[-/](\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2}))?)?/;
const DAY_FIRST = /^(\d{2})\/(\d{2})\/(\d{4})(?: (\d{2}):(\d{2}))?/;

function dateForms(day: number, month: number, year: number, hour?: number, minute?: number): string {
  const dmy = `${pad(day)}/${pad(month)}/${year}`;
  const time = hour === undefined ? "00:00" : `${pad(hour)}:${pad(minute ?? 0)}`;
  return `${dmy} ${dmy} ${time} ${pad(day)}/${pad(month)}`;
}

function nameOf(item: unknown): string {
  if (item === null || item === undefined) return "";
  if (typeof item !== "object") return String(item);
  const o = item as Obj;
  const user = o.user && typeof o.user === "object" ? (o.user as Obj) : null;
  const label = o.label && typeof o.label === "object" ? (o.label as Obj) : null;
  for (const candidate of [user?.name, user?.email, label?.name, o.name, o.title, o.label, o.content, o.email]) {
    if (typeof candidate === "string" && candidate !== "") return candidate;
  }
  return "";
}

/** A list's names, joined as they are read: a cell's two or three make no arrays on the way. */
function namesOf(items: readonly unknown[]): string {
  let text = "";
  for (const item of items) {
    const name = nameOf(item);
    if (name !== "") text = text === "" ? name : `${text} ${name}`;
  }
  return text;
}

/** A cell value's searchable text. */
export function searchTextOf(value: unknown): string {
  // most cells hold texts: they are asked about first
  if (typeof value === "string") return plainText(value);
  if (value === null || value === undefined) return "";
  // a number's or a flag's text is never a date's
  if (typeof value === "number" || typeof value === "boolean") return String(value);
  if (value instanceof Date) return Number.isNaN(value.getTime()) ? "" : dayMonthYear(value);
  if (Array.isArray(value)) return namesOf(value);
  if (typeof value === "object") return nameOf(value) || JSON.stringify(value);
  return plainText(String(value));
}

function plainText(text: string): string {
  // only a text that starts with a digit can be a date
  const first = text.charCodeAt(0);
  if (!(first >= 48 && first <= 57)) return text;
  let known = digitTexts.get(text);
  if (known === undefined) {
    // a grid's dates repeat from row to row: each one's forms are made once
    if (digitTexts.size >= DIGIT_TEXTS_KEPT) digitTexts.clear();
    digitTexts.set(text, (known = digitText(text)));
  }
  return known;
}

const digitTexts = new Map<string, string>();
const DIGIT_TEXTS_KEPT = 5000;

/** A text that starts with a digit, with its date forms if it is a date. */
function digitText(text: string): string {
  const iso = ISO_LIKE.exec(text);
  if (iso) {
    const forms = dateForms(Number(iso[3]), Number(iso[2]), Number(iso[1]), iso[4] ? Number(iso[4]) : undefined, iso[5] ? Number(iso[5]) : undefined);
    return `${text} ${forms}`;
  }
  const dayFirst = DAY_FIRST.exec(text);
  if (dayFirst) return `${text} ${dateForms(Number(dayFirst[1]), Number(dayFirst[2]), Number(dayFirst[3]), dayFirst[4] ? Number(dayFirst[4]) : undefined, dayFirst[5] ? Number(dayFirst[5]) : undefined)}`;
  return text;
}
