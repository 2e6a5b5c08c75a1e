export const CODE_LENGTH = 6;

/** Keeps only digits, at most six: a pasted "123-456" or "123 456" becomes "123456". */
export function activationDigits(text: string): string {
  return text.replace(/\D/g, "").slice(0, CODE_LENGTH);
}
