import ptBR from "../../public/locales/pt-BR/translation.json";
import { createTranslations } from "./i18n";
import { LANGUAGE_STORAGE_KEY } from "./languages";

// The interface language the page started with, read once at start (before the
// service's choice is applied): the remembered choice first, then the document's.
const readStartLanguage = (): string => {
  if (typeof document === "undefined") return "pt-BR";
  let stored: string | null = null;
  try {
    stored = globalThis.localStorage?.getItem(LANGUAGE_STORAGE_KEY) ?? null;
  } catch {
    // storage refused (private mode): the document's language decides
  }
  return stored || document.documentElement.lang || "pt-BR";
};

/** The language the page started in; parts loaded later (the editors' hints) keep it. */
export const startLanguage = readStartLanguage();

/**
 * The page's single translation instance, configured before the first render.
 * The default language's file is part of the script, so a start in it waits
 * for no request; the file stays on the origin for the worker's precache.
 */
const started = createTranslations({ bundled: { "pt-BR": ptBR } });
export const i18n = started.instance;
/** Settles once the start language's file (and the fallback's) has loaded or failed. */
export const translationsReady = started.ready;
