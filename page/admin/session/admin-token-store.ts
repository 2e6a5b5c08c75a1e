const TOKEN_KEY = "vorn_admin_token";
const EXPIRES_KEY = "vorn_admin_token_expires_at";

function read(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

/** The staff session's two keys in local storage, always written and removed together. */
export const adminTokenStore = {
  token: () => read(TOKEN_KEY),
  expiresAt: () => read(EXPIRES_KEY),
  save(token: string, expiresAt: string): void {
    try {
      localStorage.setItem(TOKEN_KEY, token);
      localStorage.setItem(EXPIRES_KEY, expiresAt);
    } catch {
      // Without storage the session lasts as long as the page.
    }
  },
  clear(): void {
    try {
      localStorage.removeItem(TOKEN_KEY);
      localStorage.removeItem(EXPIRES_KEY);
    } catch {
      // Nothing stored to remove.
    }
  },
};

/** Expired once a stored expiry that reads as a date is at or before now; no expiry, or an unreadable one, leaves it to the service. */
export function isAdminSessionExpired(expiresAt: string | null, now: number = Date.now()): boolean {
  if (expiresAt === null) return false;
  const at = Date.parse(expiresAt);
  return !Number.isNaN(at) && at <= now;
}
