export const SUPPORTED_LANGUAGES = ["pt-BR", "en"] as const;
export type SupportedLanguage = (typeof SUPPORTED_LANGUAGES)[number];
export const FALLBACK_LANGUAGE: SupportedLanguage = "pt-BR";
export const LANGUAGE_STORAGE_KEY = "i18nextLng";

export interface InterfaceLanguage {
  code: SupportedLanguage;
  label: string;
  short: string;
}

export const interfaceLanguages: readonly InterfaceLanguage[] = [
  { code: "pt-BR", label: "Português (BR)", short: "PT" },
  { code: "en", label: "English", short: "EN" },
];

const ALIASES: Record<string, SupportedLanguage> = { pt: "pt-BR", "en-US": "en" };

export function isSupportedLanguage(code: string): code is SupportedLanguage {
  return (SUPPORTED_LANGUAGES as readonly string[]).includes(code);
}

function entryFor(code: string): InterfaceLanguage | undefined {
  const resolved = ALIASES[code] ?? code;
  return interfaceLanguages.find((language) => language.code === resolved);
}

/** The name shown for a language code ("pt" counts as "pt-BR", "en-US" as "en"). */
export function languageLabel(code: string): string {
  return entryFor(code)?.label ?? code;
}

export function languageShort(code: string): string {
  return entryFor(code)?.short ?? code.toUpperCase();
}

/** "pt-br" becomes "pt-BR", "en-us" becomes "en-US"; codes without a hyphen stay as they are. */
export function standardCase(code: string): string {
  const [language, ...rest] = code.split("-");
  if (rest.length === 0) return code;
  return [language?.toLowerCase() ?? "", ...rest.map((part) => (part.length === 2 ? part.toUpperCase() : part))].join(
    "-",
  );
}

/** The start language from the detection candidates in order: exact match, then partial, then "pt-BR". */
export function pickStartLanguage(candidates: readonly string[]): SupportedLanguage {
  for (const candidate of candidates) {
    const code = candidate.includes("-") ? standardCase(candidate) : candidate;
    if (isSupportedLanguage(code)) return code;
  }
  for (const candidate of candidates) {
    const part = candidate.split("-", 1)[0]?.toLowerCase() ?? "";
    const match = SUPPORTED_LANGUAGES.find(
      (supported) => supported.toLowerCase() === part || supported.split("-", 1)[0]?.toLowerCase() === part,
    );
    if (match) return match;
  }
  return FALLBACK_LANGUAGE;
}

/** A language code as the service writes it ("pt_BR") in the page's form ("pt-BR"). */
export function normaliseServiceLanguage(code: string): string {
  const hyphenated = code.trim().replace("_", "-");
  return hyphenated.toLowerCase() === "pt-br" ? "pt-BR" : hyphenated;
}
