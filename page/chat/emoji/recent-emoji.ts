import { getLocalItem, setLocalItem } from "../../core/api";

export const RECENT_EMOJI_KEY = "chat:emoji-recently-used";
export const RECENT_EMOJI_LIMIT = 24;

/** The stored ids, most recent first; anything unreadable counts as none. */
export function readRecentEmoji(): string[] {
  let value: unknown;
  try {
    value = JSON.parse(getLocalItem(RECENT_EMOJI_KEY) ?? "[]");
  } catch {
    return [];
  }
  if (!Array.isArray(value)) return [];
  return value.filter((entry): entry is string => typeof entry === "string").slice(0, RECENT_EMOJI_LIMIT);
}

/** Moves the id to the front and stores the list cut to its limit; a storage failure is ignored. */
export function rememberRecentEmoji(id: string): string[] {
  const next = [id, ...readRecentEmoji().filter((entry) => entry !== id)].slice(0, RECENT_EMOJI_LIMIT);
  setLocalItem(RECENT_EMOJI_KEY, JSON.stringify(next));
  return next;
}
