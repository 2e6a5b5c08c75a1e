// Reads asked for while a first screen draws, other than those its first frame shows, wait until that frame
// has painted: a first screen starts some thirty of them in its effects (notifications, chats, folders,
// preferences...), and their sending, the service's answers on the same cores and the renders those answers
// cause all took the main thread from the frame. Writes are never held: their order is their callers'.

/** The longest reads wait: a first screen that never paints (a hidden window, a failure) holds them no longer. */
export const READ_HOLD_MAX_MS = 3_000;

let held: Promise<void> | null = null;

/**
 * Reads asked for until `until` settles (fulfilled or not), or until `READ_HOLD_MAX_MS` is up, go out then,
 * in the order they were asked for.
 */
export function holdReadsUntil(until: Promise<unknown>): void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const waitUp = new Promise<void>((resolve) => (timer = setTimeout(resolve, READ_HOLD_MAX_MS)));
  const hold: Promise<void> = Promise.race([until.then(nothing, nothing), waitUp]).then(() => {
    clearTimeout(timer);
    if (held === hold) held = null;
  });
  held = hold;
}

function nothing(): void {}

/** What a request must wait for before it is sent; null when it goes out at once. */
export function readHoldFor(method: string | undefined, firstScreen: boolean | undefined): Promise<void> | null {
  if (firstScreen || (method ?? "get").toLowerCase() !== "get") return null;
  return held;
}
