/** The one password rule of every form that sets a password: 8 characters with a letter and a digit. */
export const MIN_PASSWORD_LENGTH = 8;

export type PasswordProblem = "too_short" | "no_letter_or_digit" | null;

export function passwordProblem(password: string): PasswordProblem {
  if (password.length < MIN_PASSWORD_LENGTH) return "too_short";
  if (!/[A-Za-z]/.test(password) || !/\d/.test(password)) return "no_letter_or_digit";
  return null;
}

export function meetsPasswordRule(password: string): boolean {
  return passwordProblem(password) === null;
}
