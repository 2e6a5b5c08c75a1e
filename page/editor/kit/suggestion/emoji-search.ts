/** One emoji as the menus list it. */
export interface EmojiEntry {
  id: string;
  name: string;
  native: string;
  /** Identifier, name words and keywords, lower case. */
  searchable: string;
}

interface EmojiData {
  categories: Array<{ id: string; emojis: string[] }>;
  emojis: Record<string, { id: string; name: string; keywords?: string[]; skins: Array<{ native: string }> }>;
}

export function emojiEntries(data: EmojiData): EmojiEntry[] {
  return Object.values(data.emojis).map((emoji) => ({
    id: emoji.id,
    name: emoji.name,
    native: emoji.skins[0]?.native ?? "",
    searchable: [emoji.id, ...emoji.name.split(/\s+/), ...(emoji.keywords ?? [])].join(" ").toLowerCase(),
  }));
}

let entries: Promise<EmojiEntry[]> | null = null;

/** The page's emoji catalogue, loaded with the first emoji menu or picker. */
export function loadEmojis(): Promise<EmojiEntry[]> {
  entries ??= import("@emoji-mart/data").then((module) => emojiEntries(module.default as unknown as EmojiData));
  return entries;
}

export const MAX_EMOJI_RESULTS = 60;

/** Emojis whose searchable text holds the typed text (one trailing ":" dropped), earliest match first, then by id. */
export function searchEmojis(all: readonly EmojiEntry[], typed: string): EmojiEntry[] {
  const needle = typed.replace(/:$/, "").toLowerCase();
  if (needle === "") return [];
  return all
    .map((entry) => ({ entry, at: entry.searchable.indexOf(needle) }))
    .filter(({ at }) => at >= 0)
    .sort((a, b) => a.at - b.at || a.entry.id.localeCompare(b.entry.id))
    .slice(0, MAX_EMOJI_RESULTS)
    .map(({ entry }) => entry);
}
