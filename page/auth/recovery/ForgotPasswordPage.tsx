import { useState, type FormEvent } from "react";
import { useTranslation } from "react-i18next";
import { Link } from "react-router";
import { z } from "zod";
import { changePasswordWithCode, failureStatus, requestPasswordReset, validateResetCode } from "../api/auth-api";
import { AuthPageFrame, PageHeading } from "../public-frame/AuthPageFrame";
import { Banner, Busy, Field, primaryButtonClass, TextInput } from "../public-frame/fields";
import { CodeSlots, RESET_CODE_LENGTH } from "./CodeSlots";
import { newPasswordErrors, NewPasswordFields, type NewPasswordValue } from "./NewPasswordFields";
import { PasswordResetDone } from "./PasswordResetDone";
import { codeErrorKind, codeErrorText } from "./recovery-texts";

type Step = "request" | "password" | "success";
const emailRule = z.email();

/** /forgot-password: a code by e-mail, then a new password. */
export default function ForgotPasswordPage() {
  const { t } = useTranslation();
  const [step, setStep] = useState<Step>("request");
  const [email, setEmail] = useState("");
  const [emailError, setEmailError] = useState<string | null>(null);
  const [codeSent, setCodeSent] = useState(false);
  const [code, setCode] = useState("");
  const [codeError, setCodeError] = useState<string | null>(null);
  const [busy, setBusy] = useState<"sending" | "validating" | "changing" | null>(null);
  const [passwords, setPasswords] = useState<NewPasswordValue>({ password: "", confirmation: "" });
  const [shownErrors, setShownErrors] = useState<{ password?: string; confirmation?: string }>({});

  const validate = async (value: string) => {
    setBusy("validating");
    setCodeError(null);
    try {
      await validateResetCode(value);
      setStep("password");
    } catch (failure) {
      setCodeError(codeErrorText(codeErrorKind(failureStatus(failure), null), "reset", t));
    } finally {
      setBusy(null);
    }
  };

  const submitRequest = async (event: FormEvent) => {
    event.preventDefault();
    if (busy) return;
    if (!codeSent) {
      if (!emailRule.safeParse(email.trim()).success) {
        setEmailError(t("enter_a_valid_email", "Digite um e-mail válido!"));
        return;
      }
      setEmailError(null);
      setBusy("sending");
      // The answer is the same whether or not the account exists.
      await requestPasswordReset(email.trim()).catch(() => undefined);
      setBusy(null);
      setCodeSent(true);
      return;
    }
    if (code.length < RESET_CODE_LENGTH) {
      setCodeError(t("code_required_error", "Digite o código de 6 caracteres"));
      return;
    }
    await validate(code);
  };

  const changeCode = (value: string) => {
    setCode(value);
    setCodeError(null);
    if (value.length === RESET_CODE_LENGTH && !busy) void validate(value);
  };

  const submitPassword = async (event: FormEvent) => {
    event.preventDefault();
    const errors = newPasswordErrors(passwords, t);
    setShownErrors(errors);
    if (errors.password || errors.confirmation || busy) return;
    setBusy("changing");
    try {
      await changePasswordWithCode(code, passwords.password);
      setStep("success");
    } catch (failure) {
      setCodeError(codeErrorText(codeErrorKind(failureStatus(failure), 404), "reset", t));
      setStep("request");
    } finally {
      setBusy(null);
    }
  };

  const showcase = {
    title: t("hero_forgot_part1", "Acontece com"),
    highlight: t("hero_forgot_part2", "todo mundo"),
    subtitle: t("hero_forgot_subtitle", "Em poucos passos você volta ao trabalho."),
  };

  if (step === "success") {
    return <PasswordResetDone slot="forgot-password-page" showcase={showcase} />;
  }

  if (step === "password") {
    return (
      <AuthPageFrame slot="forgot-password-page" showcase={showcase}>
        <PageHeading title={t("reset_password_title", "Redefinir senha")}>{t("reset_password_text", "Crie uma nova senha segura para sua conta.")}</PageHeading>
        <form className="flex flex-col gap-4" onSubmit={(event) => void submitPassword(event)} noValidate>
          <NewPasswordFields value={passwords} onChange={setPasswords} errors={shownErrors} />
          <button type="submit" disabled={busy !== null} className={primaryButtonClass}>
            {busy === "changing" ? <Busy>{t("changing_password", "Alterando...")}</Busy> : t("change_password_btn", "Alterar senha")}
          </button>
        </form>
        <button type="button" onClick={() => setStep("request")} className="self-start text-sm font-medium text-vorn hover:underline">
          {t("back", "Voltar")}
        </button>
      </AuthPageFrame>
    );
  }

  return (
    <AuthPageFrame slot="forgot-password-page" showcase={showcase}>
      <PageHeading eyebrow={t("recover_access_eyebrow", "Recuperar acesso")} title={t("forgot_password", "Esqueceu sua senha?")}>
        {t(
          "dont_worry_just_type_your_e_mail_and_we_will_send_you_a_code_to_reset_your_password",
          "Não se preocupe, digite seu e-mail e enviaremos um código para redefinir sua senha.",
        )}
      </PageHeading>
      <form className="flex flex-col gap-4" onSubmit={(event) => void submitRequest(event)} noValidate>
        <Field label={t("e_mail", "E-mail")} htmlFor="forgot-email" error={emailError ?? undefined}>
          <TextInput id="forgot-email" type="email" autoComplete="email" readOnly={codeSent} value={email} onChange={(e) => setEmail(e.target.value)} />
        </Field>
        {codeSent && (
          <div className="flex flex-col gap-2">
            <label htmlFor="reset-code" className="text-sm font-medium text-gray-700">
              {t("verification_code", "Código de verificação")}
            </label>
            <CodeSlots id="reset-code" value={code} onChange={changeCode} disabled={busy === "validating"} />
            {codeError && <Banner>{codeError}</Banner>}
          </div>
        )}
        <button type="submit" disabled={busy !== null} className={primaryButtonClass}>
          {busy === "sending" ? (
            <Busy>{t("sending_btn", "Enviando...")}</Busy>
          ) : busy === "validating" ? (
            <Busy>{t("validating_code_btn", "Validando código...")}</Busy>
          ) : codeSent ? (
            t("reset_btn", "Resetar senha")
          ) : (
            t("send_code_btn", "Enviar código")
          )}
        </button>
      </form>
      <Link to="/login" className="self-start text-sm font-medium text-vorn hover:underline">
        {t("back_to_login", "Voltar para o Login")}
      </Link>
    </AuthPageFrame>
  );
}
