/** How long after focus leaves the title and body the lock is given back. */
export const RELEASE_DELAY_MS = 400;
/** Typing renews the lock at most this often; the service lets an unrenewed one expire. */
export const RENEW_EVERY_MS = 7_000;

export interface LockCalls {
  acquire(): void;
  release(): void;
}

/**
 * When a shared note's page takes and gives back the edit lock: on focus, on a
 * change at most every 7 s, and 400 ms after focus leaves (so moving from the
 * title into the body keeps it).
 */
export function createLockPolicy(calls: LockCalls, now: () => number = Date.now) {
  let lastAcquire = Number.NEGATIVE_INFINITY;
  let pending: ReturnType<typeof setTimeout> | null = null;
  const cancel = () => {
    if (pending !== null) clearTimeout(pending);
    pending = null;
  };
  const acquire = () => {
    lastAcquire = now();
    calls.acquire();
  };
  return {
    focus(): void {
      cancel();
      acquire();
    },
    blur(): void {
      cancel();
      pending = setTimeout(() => {
        pending = null;
        calls.release();
      }, RELEASE_DELAY_MS);
    },
    change(): void {
      if (now() - lastAcquire >= RENEW_EVERY_MS) acquire();
    },
    /** The note closes: nothing scheduled outlives it. */
    dispose(): void {
      cancel();
    },
  };
}
export type LockPolicy = ReturnType<typeof createLockPolicy>;
