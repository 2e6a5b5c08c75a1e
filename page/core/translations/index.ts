export { i18n, loadDefaultLanguageFile, translationsReady, startLanguage } from "./translations";
export { createTranslations } from "./i18n";
export { rememberLookups } from "./remembered-lookups";
export {
  changeLanguage,
  setLocalLanguage,
  applyRemoteLanguage,
  rememberLanguage,
  serviceLanguage,
  currentLanguage,
  fetchUserLanguage,
  useUserLanguageQuery,
  dateLocaleFor,
  currentDateLocale,
  LANG_QUERY_KEY,
} from "./language";
export {
  interfaceLanguages,
  languageLabel,
  languageShort,
  normaliseServiceLanguage,
  pickStartLanguage,
  isSupportedLanguage,
  SUPPORTED_LANGUAGES,
  FALLBACK_LANGUAGE,
  LANGUAGE_STORAGE_KEY,
} from "./languages";
export type { InterfaceLanguage, SupportedLanguage } from "./languages";
export { LanguageSwitcher } from "./LanguageSwitcher";
export { useTranslation, Trans } from "react-i18next";
