const OVERRIDE_MS = 5_000;

let override: { value: boolean; at: number } | null = null;

/** The page's own choice, kept for a few seconds against an echo of the old value. */
export function setManualDndOverride(value: boolean, now: number = Date.now()): void {
  override = { value, at: now };
}

/** The value to use for one received from the service. */
export function applyManualDndOverride(received: boolean, now: number = Date.now()): boolean {
  if (override && now - override.at < OVERRIDE_MS && override.value !== received) return override.value;
  return received;
}
