import { sanitizeInternalPath } from "../../core/links";

const INVITATION_ADDRESS = /^\/connection-invite\/([0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12})\/?$/;

/** The connection invitation a sign-in gate's `redirect` leads back to, so sign-up can carry it on. */
export function invitationOfRedirect(redirect: string | null): string | null {
  const path = sanitizeInternalPath(redirect)?.split(/[?#]/)[0] ?? "";
  return INVITATION_ADDRESS.exec(path)?.[1] ?? null;
}
