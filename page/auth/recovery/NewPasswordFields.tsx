import { useTranslation } from "react-i18next";
import { Field, PasswordInput } from "../public-frame/fields";
import { passwordProblem } from "../public-frame/password-rule";

export interface NewPasswordValue {
  password: string;
  confirmation: string;
}

/** The rule of every form that sets a password, with its message under the field. */
export function newPasswordErrors(value: NewPasswordValue, t: (key: string, fallback: string) => string): { password?: string; confirmation?: string } {
  const errors: { password?: string; confirmation?: string } = {};
  if (passwordProblem(value.password)) errors.password = t("error_password_requirements", "A senha deve ter pelo menos 8 caracteres, com letras e números.");
  if (value.confirmation !== value.password) errors.confirmation = t("passwords_mismatch", "As senhas não coincidem");
  return errors;
}

export function NewPasswordFields({ value, onChange, errors }: { value: NewPasswordValue; onChange: (v: NewPasswordValue) => void; errors: { password?: string; confirmation?: string } }) {
  const { t } = useTranslation();
  return (
    <>
      <Field label={t("new_password", "Nova Senha")} htmlFor="new-password" error={errors.password}>
        <PasswordInput id="new-password" autoComplete="new-password" value={value.password} onChange={(e) => onChange({ ...value, password: e.target.value })} />
      </Field>
      <Field label={t("confirm_new_password", "Confirmar Nova Senha")} htmlFor="confirm-new-password" error={errors.confirmation}>
        <PasswordInput
          id="confirm-new-password"
          autoComplete="new-password"
          value={value.confirmation}
          onChange={(e) => onChange({ ...value, confirmation: e.target.value })}
        />
      </Field>
    </>
  );
}
