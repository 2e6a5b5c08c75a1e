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
}

/** Only the two supported languages have files; other codes read the fallback's. */
function loadPathFor(template: string) {
  return (languages: string[]) => (languages.every(isSupportedLanguage) ? template : "");
}

export function createTranslations(options: TranslationOptions = {}): { instance: I18n; ready: Promise<unknown> } {
  const instance = i18next.createInstance();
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
      react: { useSuspense: true },
    });
  return { instance, ready };
}

export { SUPPORTED_LANGUAGES };
