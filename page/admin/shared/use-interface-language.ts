import { currentLanguage, useTranslation } from "../../core/translations";

/** The interface language, followed as it changes (dates and figures take its local form). */
export function useInterfaceLanguage(): string {
  const { i18n } = useTranslation();
  return i18n.language || currentLanguage();
}
