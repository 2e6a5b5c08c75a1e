import { useTranslation } from "react-i18next";
import { settings } from "../../core/config";

/** The public account pages' footer: the encryption note and the legal links. */
export function AuthFooter() {
  const { t } = useTranslation();
  return (
    <footer className="flex flex-wrap items-center justify-center gap-x-3 gap-y-1 text-xs text-gray-500">
      <span>{t("protected_by_encryption", "Protegido por criptografia ponta-a-ponta")}</span>
      <a href={settings.termsUrl} target="_blank" rel="noopener noreferrer" className="hover:underline">
        {t("terms_footer_link", "Termos")}
      </a>
      <a href={settings.privacyUrl} target="_blank" rel="noopener noreferrer" className="hover:underline">
        {t("privacy_footer_link", "Políticas")}
      </a>
    </footer>
  );
}
