import type { CompanyPivot, Enterprise } from "../../companies";

/** Above this many companies the switcher offers a search field. */
export const COMPANY_SEARCH_THRESHOLD = 6;

/** The company of one entry of the user's list. */
export function companyOfPivot(pivot: CompanyPivot): Enterprise {
  return { ...pivot.enterprise, id: pivot.enterprise.id || pivot.enterprise_id };
}

export function companiesMatching(companies: Enterprise[], search: string): Enterprise[] {
  const needle = search.trim().toLowerCase();
  if (needle === "") return companies;
  return companies.filter((company) => company.name.toLowerCase().includes(needle));
}

export function isSameCompany(a: Enterprise | null, b: Enterprise): boolean {
  return a !== null && (a.id === b.id || a.uuid === b.uuid);
}

/** The text after typing `key` at the caret (replacing a selection). */
export function typeAtCaret(value: string, key: string, start: number | null, end: number | null): { value: string; caret: number } {
  const from = start ?? value.length;
  const to = end ?? from;
  return { value: value.slice(0, from) + key + value.slice(to), caret: from + key.length };
}

/** A key press that types a character (not a shortcut, not a named key). */
export function isPrintableKey(event: Pick<KeyboardEvent, "key" | "ctrlKey" | "metaKey" | "altKey">): boolean {
  return event.key.length === 1 && !event.ctrlKey && !event.metaKey && !event.altKey;
}

const LANGUAGE_NAMES: Record<string, string> = { "pt-BR": "Português (BR)", pt: "Português (BR)", en: "English", "en-US": "English" };

export function languageName(code: string): string {
  return LANGUAGE_NAMES[code] ?? code;
}
