import { LANGUAGE_STORAGE_KEY } from "../../core/translations";

// The hint on an empty paragraph follows the interface language the page
// started with: later language switches do not re-render open editors. The
// page's <html lang> stays as shipped, so the remembered choice comes first.
const startLanguage = (): string => {
  if (typeof document === "undefined") return "pt-BR";
  let stored: string | null = null;
  try {
    stored = globalThis.localStorage?.getItem(LANGUAGE_STORAGE_KEY) ?? null;
  } catch {
    // storage refused (private mode): the document's language decides
  }
  return stored || document.documentElement.lang || "pt-BR";
};

const LANGUAGE_AT_LOAD = startLanguage();

/** The empty-paragraph hint for a language ("pt-BR" when unknown). */
export function blockPlaceholderText(language: string = LANGUAGE_AT_LOAD): string {
  return language.toLowerCase().startsWith("pt") ? "Digite algo..." : "Type something...";
}
