import { passwordProblem } from "../public-frame/password-rule";

type Translate = (key: string, fallback: string) => string;

/** The first failing check of the invitation sign-up form, as its message; null when all hold. */
export function inviteSignupProblem(password: string, confirmation: string, t: Translate): string | null {
  const problem = passwordProblem(password);
  if (problem === "too_short") return t("error_password_quantity", "A senha deve ter no mínimo 8 caracteres.");
  if (problem === "no_letter_or_digit") return t("error_password_contain", "A senha deve conter letras e números.");
  if (password !== confirmation) return t("error_passwords_differ", "Senhas são diferentes.");
  return null;
}
