// Whose local data this is. Sign-in opens the local session for a user and
// sign-out closes it before the tables are emptied; every writer that can
// outlive a session (query snapshot, sync, outbox, seeds) asks here inside its
// own transaction, so a write that lands after the clear writes nothing.

type Listener = (user: string | null) => void;

/** undefined: no session is managed here (tools and tests without a sign-in); null: signed out. */
let current: string | null | undefined;
const listeners = new Set<Listener>();

/** Raised by a writer whose session closed before it could write. */
export class LocalSessionClosedError extends Error {
  constructor() {
    super("local session closed");
    this.name = "LocalSessionClosedError";
  }
}

export function localSessionUser(): string | null | undefined {
  return current;
}

export function localWritesAllowed(): boolean {
  return current !== null;
}

export function assertLocalSession(): void {
  if (current === null) throw new LocalSessionClosedError();
}

function set(next: string | null): void {
  if (next === current) return;
  current = next;
  for (const listener of [...listeners]) {
    try {
      listener(next);
    } catch {
      // one listener failing must not keep the others from hearing it
    }
  }
}

export function openLocalSession(userId: string | number): void {
  set(String(userId));
}

export function closeLocalSession(): void {
  set(null);
}

/** Hears every change of the session's user (null when it closes); answers the unsubscribe function. */
export function onLocalSessionChange(listener: Listener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}
