// Browser storage access that never throws: storage can be missing (no
// window), disabled by the browser, or full.

function sessionArea(): Storage | null {
  try {
    return typeof window === "undefined" ? null : window.sessionStorage;
  } catch {
    return null;
  }
}

function localArea(): Storage | null {
  try {
    return typeof window === "undefined" ? null : window.localStorage;
  } catch {
    return null;
  }
}

export function getSessionItem(key: string): string | null {
  try {
    return sessionArea()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

function jsonOf<T>(text: string | null): T | null {
  if (text === null) return null;
  try {
    return JSON.parse(text) as T;
  } catch {
    return null;
  }
}

export function getSessionJson<T = unknown>(key: string): T | null {
  return jsonOf<T>(getSessionItem(key));
}

export function setSessionItem(key: string, value: string): void {
  try {
    sessionArea()?.setItem(key, value);
  } catch {
    // Storage full or disabled: the tab simply keeps no copy.
  }
}

export function removeSessionItem(key: string): void {
  try {
    sessionArea()?.removeItem(key);
  } catch {
    // Nothing to undo when storage is unavailable.
  }
}

export function getLocalItem(key: string): string | null {
  try {
    return localArea()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

export function getLocalJson<T = unknown>(key: string): T | null {
  return jsonOf<T>(getLocalItem(key));
}

export function setLocalItem(key: string, value: string): void {
  try {
    localArea()?.setItem(key, value);
  } catch {
    // Not remembered across loads; the page keeps working.
  }
}

export function removeLocalItem(key: string): void {
  try {
    localArea()?.removeItem(key);
  } catch {
    // Nothing to undo when storage is unavailable.
  }
}

/** The session's bearer token, shared by all tabs. */
export function getStoredToken(): string | null {
  const token = getLocalItem("token");
  return token ? token : null;
}

/**
 * Whether the session that held `asked` (a token read before a request) is still the one stored. An answer
 * that comes after a sign-out, or after another account signed in, must leave the browser's storage alone.
 */
export function sameSessionAs(asked: string | null): boolean {
  return getStoredToken() === asked;
}
