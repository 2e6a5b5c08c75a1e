import { Loader2 } from "lucide-react";
import { useState } from "react";
import { useAuth } from "../../auth";
import { useTranslation } from "../../core/translations";
import { Button, toast } from "../../core/ui";
import { changePassword, isWrongCurrentPassword } from "./account-api";
import { PasswordField } from "./PasswordField";
import { passwordFormErrors, type PasswordFieldError, type PasswordForm as Form } from "./password-rules";

const EMPTY: Form = { current: "", next: "", confirm: "" };

export function PasswordForm() {
  const { t } = useTranslation();
  const { user, refreshCurrentUser, logoutContext } = useAuth();
  // The service decides from its own record too; the page only hides the field.
  const hasPassword = user?.password_set !== false;
  const [form, setForm] = useState<Form>(EMPTY);
  const [errors, setErrors] = useState<Partial<Record<keyof Form, PasswordFieldError>>>({});
  const [busy, setBusy] = useState<"save" | "logout" | null>(null);

  const messages: Record<PasswordFieldError, string> = {
    current_required: t("invalid_current_password", "Senha atual inválida!"),
    rule: t("erro_password_contain", "A senha deve ter no mínimo 8 caracteres, com uma letra minúscula, uma maiúscula e um caractere especial (!@#$%^&*)."),
    confirm_required: t("confirm_password", "Confirmar senha"),
    mismatch: t("passwords_do_not_match", "Senhas não coincidem."),
  };

  const submit = async (logoutOthers: boolean) => {
    const found = passwordFormErrors(form, hasPassword);
    setErrors(found);
    if (Object.keys(found).length > 0 || busy) return;
    setBusy(logoutOthers ? "logout" : "save");
    try {
      await changePassword({
        ...(hasPassword ? { passwordCurrent: form.current } : {}),
        passwordNew: form.next,
        logout_others: logoutOthers,
      });
      setForm(EMPTY);
      if (logoutOthers) {
        toast.success(t("password_changed_logout_success", "Senha alterada e outros dispositivos deslogados com sucesso!"));
        logoutContext();
        return;
      }
      toast.success(t("account_password_changed", "Senha alterada com sucesso!"));
      await refreshCurrentUser();
    } catch (failure) {
      // Only the service's wrong-password answer says the current password is wrong.
      if (isWrongCurrentPassword(failure)) {
        setErrors({ current: "current_required" });
        toast.error(t("invalid_current_password", "Senha atual inválida!"));
      } else {
        const message = (failure as { message?: unknown }).message;
        const serverText = (failure as { status?: number }).status === 422 && typeof message === "string" ? message : null;
        toast.error(serverText ?? t("password_change_failed", "Não foi possível alterar a senha. Tente novamente."));
      }
    } finally {
      setBusy(null);
    }
  };

  return (
    <form
      className="flex max-w-md flex-col gap-4"
      onSubmit={(event) => {
        event.preventDefault();
        void submit(false);
      }}
    >
      <div>
        <h2 className="font-medium text-foreground">{hasPassword ? t("change_password", "Alterar senha") : t("create_password_title", "Criar senha")}</h2>
        <p className="text-sm text-muted-foreground">
          {hasPassword
            ? t("profile_security_tab_password_description", "Troque a senha que você usa para entrar no Vorn.")
            : t("profile_security_tab_no_password_description", "Sua conta entra pelo Google. Crie uma senha para entrar também com e-mail e senha.")}
        </p>
      </div>
      {hasPassword && (
        <PasswordField
          id="password-current"
          label={t("current_password", "Senha atual")}
          value={form.current}
          autoComplete="current-password"
          error={errors.current && messages[errors.current]}
          onChange={(current) => setForm({ ...form, current })}
        />
      )}
      <PasswordField
        id="password-new"
        label={t("new_password", "Nova senha")}
        value={form.next}
        autoComplete="new-password"
        error={errors.next && messages[errors.next]}
        onChange={(next) => setForm({ ...form, next })}
      />
      <PasswordField
        id="password-confirm"
        label={t("confirm_password", "Confirmar senha")}
        value={form.confirm}
        autoComplete="new-password"
        error={errors.confirm && messages[errors.confirm]}
        onChange={(confirm) => setForm({ ...form, confirm })}
      />
      <div className="flex flex-wrap gap-2">
        <Button type="submit" disabled={busy !== null}>
          {busy === "save" && <Loader2 className="size-4 animate-spin" />}
          {t("save", "Salvar")}
        </Button>
        <Button type="button" variant="outline" disabled={busy !== null} onClick={() => void submit(true)}>
          {busy === "logout" && <Loader2 className="size-4 animate-spin" />}
          {t("save_and_logout_all", "Salvar e deslogar todos")}
        </Button>
      </div>
    </form>
  );
}
