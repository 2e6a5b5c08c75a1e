import { useState, type FormEvent } from "react";
import { useTranslation } from "react-i18next";
import { Navigate, useSearchParams } from "react-router";
import { changePasswordWithCode } from "../api/auth-api";
import { AuthPageFrame, PageHeading } from "../public-frame/AuthPageFrame";
import { Banner, Busy, primaryButtonClass } from "../public-frame/fields";
import { newPasswordErrors, NewPasswordFields, type NewPasswordValue } from "./NewPasswordFields";
import { PasswordResetDone } from "./PasswordResetDone";

/** /reset-password?token=CODE: the e-mailed link's new-password form. */
export default function ResetPasswordPage() {
  const { t } = useTranslation();
  const [params] = useSearchParams();
  const token = params.get("token");
  const [passwords, setPasswords] = useState<NewPasswordValue>({ password: "", confirmation: "" });
  const [errors, setErrors] = useState<{ password?: string; confirmation?: string }>({});
  const [banner, setBanner] = useState(false);
  const [busy, setBusy] = useState(false);
  const [done, setDone] = useState(false);
  if (!token) return <Navigate to="/login" replace />;

  const showcase = {
    title: t("hero_reset_part1", "Uma nova senha"),
    highlight: t("hero_reset_part2", "e pronto"),
    subtitle: t("hero_reset_subtitle", "Escolha uma senha que só você saiba."),
  };

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    const found = newPasswordErrors(passwords, t);
    setErrors(found);
    if (found.password || found.confirmation || busy) return;
    setBusy(true);
    setBanner(false);
    try {
      await changePasswordWithCode(token, passwords.password);
      setPasswords({ password: "", confirmation: "" });
      setDone(true);
    } catch {
      setBanner(true);
    } finally {
      setBusy(false);
    }
  };

  if (done) {
    return <PasswordResetDone slot="reset-password-page" showcase={showcase} />;
  }
  return (
    <AuthPageFrame slot="reset-password-page" showcase={showcase}>
      <PageHeading title={t("reset_password_title", "Redefinir senha")}>{t("reset_password_text", "Crie uma nova senha segura para sua conta.")}</PageHeading>
      {banner && <Banner>{t("error_reset_message", "Erro ao alterar senha. Verifique se o link/token é válido.")}</Banner>}
      <form className="flex flex-col gap-4" onSubmit={(event) => void submit(event)} noValidate>
        <NewPasswordFields value={passwords} onChange={setPasswords} errors={errors} />
        <button type="submit" disabled={busy} className={primaryButtonClass}>
          {busy ? <Busy>{t("changing_password", "Alterando...")}</Busy> : t("change_password_btn", "Alterar senha")}
        </button>
      </form>
    </AuthPageFrame>
  );
}
