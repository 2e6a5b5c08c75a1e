import { Check, LoaderCircle, MailCheck, Pencil, X } from "lucide-react";
import { lazy, Suspense, useEffect, useState, type ReactNode } from "react";
import { useAsRef } from "../../core/hooks";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { toast } from "../../core/ui";
import { InputOtp } from "../../core/ui/input-otp";
import { CodeSlotGroups } from "../public-frame/CodeSlotGroups";
import { useAuth } from "../auth-context";
import { AuthPageFrame, PageHeading } from "../public-frame/AuthPageFrame";
import { Busy, inputClass, primaryButtonClass } from "../public-frame/fields";
import { activationDigits, CODE_LENGTH } from "./code-input";
import { startCooldown, storedCooldownSeconds } from "./resend-cooldown";
import { bodyErrorText, mergeUser, verificationApi } from "./verification-api";

// Loaded with the phone editor: it carries every country flag.
const PhoneInput = lazy(() => import("../../core/components/PhoneInput").then((m) => ({ default: m.PhoneInput })));

function EditableCard({
  title,
  value,
  editTitle,
  editing,
  onEdit,
  children,
}: {
  title: string;
  value: string;
  editTitle: string;
  editing: boolean;
  onEdit: () => void;
  children: ReactNode;
}) {
  return (
    <div className="flex flex-col gap-2 rounded-xl border border-gray-200 p-3">
      <div className="flex items-center justify-between gap-2">
        <div className="min-w-0">
          <p className="text-xs font-medium text-gray-500">{title}</p>
          {!editing && <p className="truncate text-sm font-medium text-gray-900">{value}</p>}
        </div>
        {!editing && (
          <button type="button" title={editTitle} aria-label={editTitle} onClick={onEdit} className="rounded-lg p-2 text-gray-500 hover:bg-gray-100">
            <Pencil className="size-4" aria-hidden="true" />
          </button>
        )}
      </div>
      {editing && children}
    </div>
  );
}

function EditorButtons({ saving, onSave, onCancel }: { saving: boolean; onSave: () => void; onCancel: () => void }) {
  const { t } = useTranslation();
  return (
    <div className="flex gap-2">
      <button type="button" onClick={onSave} disabled={saving} aria-label={t("save", "Salvar")} className="rounded-lg bg-vorn p-2 text-white disabled:opacity-60">
        {saving ? <LoaderCircle className="size-4 animate-spin" aria-hidden="true" /> : <Check className="size-4" aria-hidden="true" />}
      </button>
      <button type="button" onClick={onCancel} aria-label={t("cancel_text", "Cancelar")} className="rounded-lg border border-gray-300 p-2 text-gray-600">
        <X className="size-4" aria-hidden="true" />
      </button>
    </div>
  );
}

/** /verify-email: the activation code sent by e-mail and WhatsApp, resend, and fixing the address. */
export default function VerifyEmailPage() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { user, updateUserContext, logoutContext } = useAuth();
  const [code, setCode] = useState("");
  const [checking, setChecking] = useState(false);
  const [sending, setSending] = useState(false);
  const [sent, setSent] = useState(false);
  const [countdown, setCountdown] = useState(() => storedCooldownSeconds());
  const [emailDraft, setEmailDraft] = useState<string | null>(null);
  const [currentPassword, setCurrentPassword] = useState("");
  const [phoneDraft, setPhoneDraft] = useState<string | null>(null);
  const [savingEmail, setSavingEmail] = useState(false);
  const [savingPhone, setSavingPhone] = useState(false);
  const userRef = useAsRef(user);

  useEffect(() => {
    if (countdown <= 0) return;
    const timer = setTimeout(() => setCountdown((n) => Math.max(0, n - 1)), 1000);
    return () => clearTimeout(timer);
  }, [countdown]);

  // Verified meanwhile (another tab, the link): move on.
  useEffect(() => {
    const current = userRef.current;
    if (!current) return;
    if (current.email_verified_at) {
      navigate("/", { replace: true });
      return;
    }
    let open = true;
    verificationApi
      .fetchCurrentUser(current.id)
      .then((fresh) => {
        if (!open || !fresh?.email_verified_at) return;
        updateUserContext(mergeUser(userRef.current, fresh));
        navigate("/", { replace: true });
      })
      .catch(() => undefined);
    return () => {
      open = false;
    };
    // Once, when the page opens.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const submit = async (value: string) => {
    if (value.length < CODE_LENGTH || checking) return;
    setChecking(true);
    try {
      const answer = await verificationApi.verifyCode(value);
      if (answer.user) updateUserContext(mergeUser(userRef.current, answer.user));
      toast.success(
        answer.verified_via === "phone"
          ? t("phone_verified_success", "Telefone verificado com sucesso!")
          : t("email_verified_success", "E-mail verificado com sucesso!"),
      );
      navigate("/", { replace: true });
    } catch (failure) {
      toast.error(bodyErrorText(failure) ?? t("invalid_code", "Código inválido. Verifique e tente novamente."));
      setCode("");
    } finally {
      setChecking(false);
    }
  };

  // Opening either editor means the code went to an address about to change: the "sent" mark goes.
  const openEditor = (setDraft: (draft: string) => void, current: string | null | undefined) => {
    setSent(false);
    setDraft(current ?? "");
  };

  const changeCode = (text: string) => {
    const digits = activationDigits(text);
    setCode(digits);
    if (digits.length === CODE_LENGTH) void submit(digits);
  };

  const resend = async () => {
    if (sending || countdown > 0) return;
    setSending(true);
    try {
      await verificationApi.resend();
      setSent(true);
      setCode("");
      startCooldown();
      setCountdown(30);
      toast.success(t("code_resent", "Novo código enviado!"));
    } catch {
      toast.error(t("verification_email_resend_failed", "Não foi possível reenviar o e-mail. Tente novamente."));
    } finally {
      setSending(false);
    }
  };

  const saveEmail = async () => {
    const next = (emailDraft ?? "").trim();
    if (!next || next === user?.email) {
      setEmailDraft(null);
      return;
    }
    setSavingEmail(true);
    try {
      await verificationApi.updateEmail(next, currentPassword);
      if (userRef.current) updateUserContext({ ...userRef.current, email: next });
      setEmailDraft(null);
      setCurrentPassword("");
      setCode("");
      toast.success(t("email_updated_check_inbox", "E-mail atualizado! Verifique sua nova caixa de entrada."));
    } catch (failure) {
      toast.error(bodyErrorText(failure) ?? t("email_update_failed", "Não foi possível atualizar o e-mail. Tente novamente."));
    } finally {
      setSavingEmail(false);
    }
  };

  const savePhone = async () => {
    const next = (phoneDraft ?? "").trim();
    if (!next || next === (user?.phone ?? "")) {
      setPhoneDraft(null);
      return;
    }
    setSavingPhone(true);
    try {
      await verificationApi.updatePhone(next);
      if (userRef.current) updateUserContext({ ...userRef.current, phone: next });
      setPhoneDraft(null);
      setCode("");
      toast.success(t("phone_updated_check", "Telefone atualizado. Enviamos um novo código."));
    } catch (failure) {
      toast.error(bodyErrorText(failure) ?? t("phone_update_failed", "Não foi possível atualizar o telefone."));
    } finally {
      setSavingPhone(false);
    }
  };

  return (
    <AuthPageFrame
      slot="verify-email-page"
      showcase={{
        title: t("hero_verify_email_part1", "Só mais um clique"),
        highlight: t("hero_verify_email_part2", "e você está dentro"),
        lines: [t("confirm_account_subject", "Confirme sua conta no Vorn"), t("one_click_done", "Um clique e pronto")],
      }}
    >
      <PageHeading
        eyebrow={sent ? t("email_sent_eyebrow", "E-mail enviado") : t("verify_email_step_pending", "Falta um passo")}
        title={t("verify_email", "Verifique seu e-mail")}
      >
        {t(
          "verification_code_intro",
          "Enviamos um código de ativação de 6 dígitos para o seu e-mail e WhatsApp. Digite qualquer um dos códigos abaixo para ativar sua conta — ou clique no link do e-mail.",
        )}
      </PageHeading>

      <div className="flex flex-col gap-2">
        <EditableCard
          title={t("registered_email", "E-mail cadastrado")}
          value={user?.email ?? ""}
          editTitle={t("change_email", "Alterar e-mail")}
          editing={emailDraft !== null}
          onEdit={() => openEditor(setEmailDraft, user?.email)}
        >
          <div className="flex flex-col gap-2">
            <input
              type="email"
              aria-label={t("e_mail", "E-mail")}
              className={inputClass}
              value={emailDraft ?? ""}
              onChange={(e) => setEmailDraft(e.target.value)}
              onKeyDown={(e) => {
                if (e.key === "Enter") {
                  e.preventDefault();
                  void saveEmail();
                }
              }}
            />
            <div className="flex items-center gap-2">
              <input
                type="password"
                autoComplete="current-password"
                aria-label={t("current_password", "Senha atual")}
                placeholder={t("current_password", "Senha atual")}
                className={inputClass}
                value={currentPassword}
                onChange={(e) => setCurrentPassword(e.target.value)}
                onKeyDown={(e) => {
                  if (e.key === "Enter") {
                    e.preventDefault();
                    void saveEmail();
                  }
                }}
              />
              <EditorButtons
                saving={savingEmail}
                onSave={() => void saveEmail()}
                onCancel={() => {
                  setEmailDraft(null);
                  setCurrentPassword("");
                }}
              />
            </div>
          </div>
        </EditableCard>
        <EditableCard
          title={t("registered_phone", "Celular cadastrado")}
          value={user?.phone || t("no_phone", "Nenhum celular")}
          editTitle={t("change_phone", "Trocar celular")}
          editing={phoneDraft !== null}
          onEdit={() => openEditor(setPhoneDraft, user?.phone)}
        >
          <div className="flex items-center gap-2">
            <Suspense fallback={<LoaderCircle className="size-4 animate-spin" aria-hidden="true" />}>
              <PhoneInput value={phoneDraft ?? ""} onChange={setPhoneDraft} />
            </Suspense>
            <EditorButtons saving={savingPhone} onSave={() => void savePhone()} onCancel={() => setPhoneDraft(null)} />
          </div>
        </EditableCard>
      </div>

      <div className="flex flex-col gap-3">
        <label htmlFor="activation-code" className="text-sm font-medium text-gray-700">
          {t("enter_activation_code", "Código de ativação")}
        </label>
        <InputOtp
          id="activation-code"
          maxLength={CODE_LENGTH}
          value={code}
          onChange={changeCode}
          onPaste={(event) => {
            event.preventDefault();
            changeCode(event.clipboardData.getData("text"));
          }}
          disabled={checking}
          inputMode="numeric"
          autoFocus
          containerClassName="justify-center"
        >
          <CodeSlotGroups />
        </InputOtp>
        <button type="button" disabled={code.length < CODE_LENGTH || checking} onClick={() => void submit(code)} className={primaryButtonClass}>
          {checking ? <Busy>{t("load_ing", "Carregando...")}</Busy> : t("activate_account", "Ativar conta")}
        </button>
        <button
          type="button"
          disabled={sending || countdown > 0}
          onClick={() => void resend()}
          className="h-10 rounded-xl border border-gray-300 text-sm font-medium text-gray-700 hover:bg-gray-50 disabled:cursor-not-allowed disabled:opacity-60"
        >
          {sending
            ? t("sending_btn", "Enviando...")
            : countdown > 0
              ? t("resend_email_in", "Reenviar e-mail em {{seconds}}s", { seconds: countdown })
              : t("resend_code", "Reenviar código")}
        </button>
      </div>

      <div className="flex gap-3 rounded-xl bg-amber-50 p-3 text-sm text-amber-900">
        <MailCheck className="mt-0.5 size-4 shrink-0" aria-hidden="true" />
        <div>
          <p className="font-medium">{t("verify_email_spam_title", "Não recebeu o código?")}</p>
          <p>
            {t(
              "verify_email_spam_hint",
              "Confira a caixa de spam/lixo eletrônico do e-mail e o seu WhatsApp — o primeiro código pode demorar um pouco. Se não encontrar, reenvie abaixo.",
            )}
          </p>
        </div>
      </div>
      <button type="button" onClick={() => logoutContext()} className="self-center text-sm font-medium text-gray-500 hover:text-gray-800 hover:underline">
        {t("leave_account", "Sair da conta")}
      </button>
    </AuthPageFrame>
  );
}
