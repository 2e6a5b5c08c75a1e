/** The profile's password rule: 8 characters with a lower-case letter, an upper-case letter and one of !@#$%^&*. */
export function meetsProfilePasswordRule(password: string): boolean {
  return password.length >= 8 && /[a-z]/.test(password) && /[A-Z]/.test(password) && /[!@#$%^&*]/.test(password);
}

export interface PasswordForm {
  current: string;
  next: string;
  confirm: string;
}

export type PasswordFieldError = "current_required" | "rule" | "confirm_required" | "mismatch";

/** The form's problems; `needsCurrent` comes from the account's own record (`password_set`). */
export function passwordFormErrors(form: PasswordForm, needsCurrent: boolean): Partial<Record<keyof PasswordForm, PasswordFieldError>> {
  const errors: Partial<Record<keyof PasswordForm, PasswordFieldError>> = {};
  if (needsCurrent && form.current === "") errors.current = "current_required";
  if (!meetsProfilePasswordRule(form.next)) errors.next = "rule";
  if (form.confirm === "") errors.confirm = "confirm_required";
  else if (form.confirm !== form.next) errors.confirm = "mismatch";
  return errors;
}
