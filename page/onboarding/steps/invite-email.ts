/** Characters other than white space and "@", an "@", more, a ".", and more. */
export const INVITE_EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

export function isInviteEmail(text: string): boolean {
  return INVITE_EMAIL.test(text);
}
