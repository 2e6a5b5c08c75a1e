/** "+", a digit 1-9, then 1 to 14 digits. */
export const E164 = /^\+[1-9]\d{1,14}$/;

export function isE164(value: string): boolean {
  return E164.test(value);
}

/** What the phone input reports: the E.164 text, or "" when it holds no digit. */
export function phoneValueOf(value: string | undefined): string {
  const text = (value ?? "").trim();
  return /\d/.test(text) ? text : "";
}
