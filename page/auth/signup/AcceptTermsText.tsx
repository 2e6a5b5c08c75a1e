import { useTranslation } from "react-i18next";
import { settings } from "../../core/config";

/** The sign-up checkbox's text, "Eu aceito os termos e condições", the terms opening in a new window. */
export function AcceptTermsText() {
  const { t } = useTranslation();
  return (
    <span>
      {t("accept_terms", "Eu aceito os")}{" "}
      <a href={settings.termsUrl} target="_blank" rel="noopener noreferrer" className="font-medium text-vorn hover:underline">
        {t("terms_and_conditions", "termos e condições")}
      </a>
    </span>
  );
}
