import { filterWords } from "@platejs/combobox";

/** One entry of a suggestion menu, the fields the filter reads. */
export interface FilterableItem {
  value: string;
  label?: string;
  keywords?: readonly string[];
  group?: string;
}

/**
 * The menus' word rule: every typed word equals a word of the candidate,
 * the last one only needs to begin one; case and accents do not count.
 */
export function matchesWords(candidate: string, typed: string): boolean {
  if (typed.trim() === "") return true;
  return filterWords(candidate, typed, { prefixMode: "last-word" });
}

/** Whether a menu offers an item for the typed text: its value, a keyword, its group or its label. */
export function offersItem(item: FilterableItem, typed: string): boolean {
  if (typed.trim() === "") return true;
  const candidates = [item.value, ...(item.keywords ?? []), item.group ?? "", item.label ?? ""];
  return candidates.some((candidate) => candidate !== "" && matchesWords(candidate, typed));
}

/** The most people the mention menu lists before the word rule. */
export const MAX_PEOPLE = 8;

/** People whose name contains the text (in list order, at most eight), then the word rule on the name. */
export function filterPeople<T extends { name: string }>(people: readonly T[], typed: string): T[] {
  const lower = typed.toLowerCase();
  return people
    .filter((person) => person.name.toLowerCase().includes(lower))
    .slice(0, MAX_PEOPLE)
    .filter((person) => matchesWords(person.name, typed));
}

/** The character allowed right before each trigger: nothing, a space, and for mentions a quote. */
export const TRIGGER_BEFORE = {
  mention: /^[ "']?$/,
  slash: /^ ?$/,
  emoji: /^ ?$/,
} as const;

/** Whether a trigger typed after `previous` (the character before the caret, "" at a block's start) opens its menu. */
export function opensMenu(menu: keyof typeof TRIGGER_BEFORE, previous: string): boolean {
  return TRIGGER_BEFORE[menu].test(previous);
}
