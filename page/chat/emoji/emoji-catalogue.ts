import type { EmojiMartData } from "@emoji-mart/data";

/** One emoji of the catalogue, reduced to what the picker shows and searches. */
export interface CatalogueEmoji {
  id: string;
  name: string;
  keywords: readonly string[];
  /** The first skin's character: what is shown and inserted. */
  native: string;
}

export interface CatalogueCategory {
  id: string;
  emojis: readonly CatalogueEmoji[];
}

export interface EmojiCatalogue {
  categories: readonly CatalogueCategory[];
  byId: ReadonlyMap<string, CatalogueEmoji>;
  /** Other names of an emoji ("knife" for "hocho"), so lists of ids may use either. */
  aliases: ReadonlyMap<string, string>;
}

export const RECENT_CATEGORY_ID = "frequent";

export const CATEGORY_LABELS: Readonly<Record<string, { key: string; label: string }>> = {
  frequent: { key: "emoji.categories.frequent", label: "Recentes" },
  people: { key: "emoji.categories.people", label: "Sorrisos" },
  nature: { key: "emoji.categories.nature", label: "Natureza" },
  foods: { key: "emoji.categories.foods", label: "Comida" },
  activity: { key: "emoji.categories.activity", label: "Atividade" },
  places: { key: "emoji.categories.places", label: "Lugares" },
  objects: { key: "emoji.categories.objects", label: "Objetos" },
  symbols: { key: "emoji.categories.symbols", label: "Símbolos" },
  flags: { key: "emoji.categories.flags", label: "Bandeiras" },
};

/** Emoji never offered as a reaction. */
export const REACTION_EXCLUDED_IDS: readonly string[] = [
  "middle_finger",
  "face_with_symbols_on_mouth",
  "gun",
  "skull_and_crossbones",
  "syringe",
  "drop_of_blood",
  "coffin",
  "pile_of_poo",
  "bomb",
  "knife",
  "axe",
  "anatomical_heart",
  "lungs",
];

export function buildCatalogue(data: EmojiMartData): EmojiCatalogue {
  const byId = new Map<string, CatalogueEmoji>();
  for (const [id, emoji] of Object.entries(data.emojis)) {
    const native = emoji.skins[0]?.native;
    if (native) byId.set(id, { id, name: emoji.name, keywords: emoji.keywords ?? [], native });
  }
  const categories = data.categories.map((category) => ({
    id: category.id,
    emojis: category.emojis.flatMap((id) => byId.get(id) ?? []),
  }));
  return { categories, byId, aliases: new Map(Object.entries(data.aliases ?? {})) };
}

let loading: Promise<EmojiCatalogue> | null = null;

/** The data set ships inside the page as its own chunk, read the first time a picker opens. */
export function loadEmojiCatalogue(): Promise<EmojiCatalogue> {
  loading ??= import("@emoji-mart/data").then((module) => buildCatalogue(module.default as EmojiMartData));
  loading.catch(() => {
    loading = null;
  });
  return loading;
}

/** The set of ids to leave out, with other names resolved to the catalogue's ids. */
export function exceptSet(catalogue: EmojiCatalogue, ids: readonly string[] | undefined): Set<string> {
  return new Set((ids ?? []).map((id) => catalogue.aliases.get(id) ?? id));
}

/** Every emoji whose name or a keyword contains the query, in the catalogue's order. */
export function searchEmoji(catalogue: EmojiCatalogue, query: string, except: ReadonlySet<string>): CatalogueEmoji[] {
  const needle = query.trim().toLowerCase();
  if (!needle) return [];
  const found: CatalogueEmoji[] = [];
  for (const category of catalogue.categories) {
    for (const emoji of category.emojis) {
      if (except.has(emoji.id)) continue;
      if (emoji.name.toLowerCase().includes(needle) || emoji.keywords.some((word) => word.toLowerCase().includes(needle))) found.push(emoji);
    }
  }
  return found;
}

/** The picker's sections: the recent list first whenever one is stored, then the catalogue's, empty ones left out. */
export function pickerSections(
  catalogue: EmojiCatalogue,
  recentIds: readonly string[],
  except: ReadonlySet<string>,
): { id: string; emojis: CatalogueEmoji[] }[] {
  const keep = (emojis: readonly CatalogueEmoji[]) => emojis.filter((emoji) => !except.has(emoji.id));
  const sections = catalogue.categories.map((category) => ({ id: category.id, emojis: keep(category.emojis) })).filter((s) => s.emojis.length > 0);
  if (recentIds.length === 0) return sections;
  const recent = keep(recentIds.flatMap((id) => catalogue.byId.get(catalogue.aliases.get(id) ?? id) ?? []));
  return [{ id: RECENT_CATEGORY_ID, emojis: recent }, ...sections];
}
