/** The one password rule of every path that sets a password: 8 characters with a letter and a digit. */
export const PASSWORD_RULE_TEXT = "A senha deve ter no mínimo 8 caracteres, com letras e números.";

export function meetsPasswordPolicy(password: string): boolean {
  return password.length >= 8 && /[A-Za-z]/.test(password) && /\d/.test(password);
}
