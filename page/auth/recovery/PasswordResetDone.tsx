import { useTranslation } from "react-i18next";
import { Link } from "react-router";
import { AuthPageFrame, PageHeading, type ShowcaseText } from "../public-frame/AuthPageFrame";
import { primaryButtonClass } from "../public-frame/fields";

/** The last step of both password resets (by code and by e-mailed link): done, back to the login. */
export function PasswordResetDone({ slot, showcase }: { slot: string; showcase: ShowcaseText }) {
  const { t } = useTranslation();
  return (
    <AuthPageFrame slot={slot} showcase={showcase}>
      <PageHeading eyebrow={t("all_set_eyebrow", "Tudo certo")} title={t("password_reset_title", "Senha redefinida")}>
        {t("password_changed_success", "Senha alterada com sucesso! Você já pode fazer login.")}
      </PageHeading>
      <Link to="/login" className={primaryButtonClass}>
        {t("back_to_login", "Voltar para o Login")}
      </Link>
    </AuthPageFrame>
  );
}
