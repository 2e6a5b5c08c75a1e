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
 * The default language's file stays out of the entry, which holds the sign-in
 * frame: every text carries its pt-BR wording at the call, so a pt-BR start
 * renders at once and fetches nothing before its first paint. The whole file
 * comes as a script of its own (`loadDefaultLanguageFile`): once the sign-in
 * form is sent, and before any screen of the signed-in application, whose
 * plural forms and grouped texts live only there. It also stays on the origin
 * for the worker's precache.
 */
const started = createTranslations({ bundled: { "pt-BR": {} } });
export const i18n = started.instance;
/** Settles once the start language's file (and the fallback's) has loaded or failed. */
export const translationsReady = started.ready;

let defaultLanguageFile: Promise<void> | undefined;

/** Adds the whole pt-BR file to the store, once; the screens showing its texts draw again. */
export function loadDefaultLanguageFile(): Promise<void> {
  defaultLanguageFile ??= import("../../public/locales/pt-BR/translation.json").then((file) => {
    i18n.addResourceBundle("pt-BR", "translation", file.default, true, true);
  });
  return defaultLanguageFile;
}
