import i18next, { type i18n as I18n, type LoggerModule } from "i18next";
import LanguageDetector from "i18next-browser-languagedetector";
import HttpBackend from "i18next-http-backend";
import { initReactI18next } from "react-i18next";
import { FALLBACK_LANGUAGE, LANGUAGE_STORAGE_KEY, SUPPORTED_LANGUAGES, isSupportedLanguage, pickStartLanguage } from "./languages";

/** Gathers the candidates in detection order and applies the page's own start-language rule. */
class StartLanguageDetector extends LanguageDetector {
  override detect(order?: string[]): string {
    const found = super.detect(order);
    const candidates = Array.isArray(found) ? found : found ? [found] : [];
    return pickStartLanguage(candidates);
  }
}

/** Console output without the library's sponsor lines. */
const consoleLogger: LoggerModule = {
  type: "logger",
  log(args) {
    const first: unknown = args[0];
    if (typeof first === "string" && first.toLowerCase().includes("locize")) return;
    console.log(...args);
  },
  warn(args) {
    console.warn(...args);
  },
  error(args) {
    console.error(...args);
  },
};

export interface TranslationOptions {
  /** Where the files come from; the page's own origin unless a test serves them elsewhere. */
  loadPath?: string;
  /**
   * Files compiled into the script, by language: these are never fetched, so
   * a start in one of them renders at once; the others still load over HTTP.
   */
  bundled?: Partial<Record<string, Record<string, unknown>>>;
}

/** Only the two supported languages have files; other codes read the fallback's. */
function loadPathFor(template: string) {
  return (languages: string[]) => (languages.every(isSupportedLanguage) ? template : "");
}

/**
 * The bundled files as the library's resources. A regional code's lookup also
 * passes its bare language ("pt" for "pt-BR"), which has no file; it counts as
 * loaded and empty, so a bundled start waits for no failed request either.
 */
function bundledResources(bundled: TranslationOptions["bundled"]) {
  if (!bundled) return undefined;
  const resources: Record<string, { translation: Record<string, unknown> }> = {};
  for (const [language, file] of Object.entries(bundled)) {
    const bare = language.split("-")[0]!;
    if (bare !== language && !isSupportedLanguage(bare)) resources[bare] ??= { translation: {} };
    resources[language] = { translation: file ?? {} };
  }
  return resources;
}

export function createTranslations(options: TranslationOptions = {}): { instance: I18n; ready: Promise<unknown> } {
  const instance = i18next.createInstance();
  const resources = bundledResources(options.bundled);
  const ready = instance
    .use(consoleLogger)
    .use(HttpBackend)
    .use(StartLanguageDetector)
    .use(initReactI18next)
    .init({
      fallbackLng: FALLBACK_LANGUAGE,
      ns: ["translation"],
      defaultNS: "translation",
      debug: false,
      load: "all",
      preload: [],
      // With the start language bundled, set-up finishes before the first render instead of a tick later.
      ...(resources ? { resources, partialBundledLanguages: true, initAsync: false } : {}),
      backend: { loadPath: loadPathFor(options.loadPath ?? "/locales/{{lng}}/{{ns}}.json") },
      detection: {
        order: ["localStorage", "cookie", "htmlTag", "path", "subdomain"],
        lookupLocalStorage: LANGUAGE_STORAGE_KEY,
        lookupCookie: LANGUAGE_STORAGE_KEY,
        caches: ["localStorage"],
      },
      // React escapes what it renders; escaping the values here as well would
      // show "&amp;" for a company called "P&D" and "&#x2F;" for every slash.
      interpolation: { escapeValue: false },
      // A file added after the start (the default language's) draws the screens using it again.
      react: { useSuspense: true, bindI18nStore: "added" },
    });
  return { instance, ready };
}

export { SUPPORTED_LANGUAGES };
