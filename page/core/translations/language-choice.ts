// The interface language as this device keeps it, without the service's copy:
// what the sign-in pages need before any signed-in code loads.
import { getLocalItem, setLocalItem } from "../api/storage";
import { FALLBACK_LANGUAGE, LANGUAGE_STORAGE_KEY } from "./languages";
import { i18n } from "./translations";

/** The interface language's code, else the stored one, else "pt-BR". */
export function currentLanguage(): string {
  return i18n.language || getLocalItem(LANGUAGE_STORAGE_KEY) || FALLBACK_LANGUAGE;
}

/** Switches the interface language here only (the pre-sign-in pages). */
export function setLocalLanguage(code: string): void {
  void i18n.changeLanguage(code);
  setLocalItem(LANGUAGE_STORAGE_KEY, code);
}

/** Sign-in and the user refresh remember the service's language for the next start. */
export function rememberLanguage(code: string | null | undefined): void {
  if (!code) return;
  setLocalItem(LANGUAGE_STORAGE_KEY, code.replace("_", "-"));
}

/** The language code sent with sign-in, registration and password reset. */
export function serviceLanguage(): "en" | "pt-BR" {
  return (i18n.language ?? "").toLowerCase().startsWith("en") ? "en" : "pt-BR";
}
