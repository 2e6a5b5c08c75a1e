// The recording strip's level history: 300 values between 0.1 and 1, the
// newest last, read from an analyser at most every 60 ms.

export const LEVEL_COUNT = 300;
export const LEVEL_REST = 0.15;
export const LEVEL_INTERVAL_MS = 60;

export const restingLevels = (): number[] => Array.from({ length: LEVEL_COUNT }, () => LEVEL_REST);

/** The bins' average over 255, tripled and lifted by 0.1, kept within 0.1..1. */
export function levelOf(bins: ArrayLike<number>): number {
  let sum = 0;
  for (let index = 0; index < bins.length; index += 1) sum += bins[index]!;
  const average = bins.length === 0 ? 0 : sum / bins.length;
  return Math.min(1, Math.max(0.1, (average / 255) * 3 + 0.1));
}

export const pushLevel = (levels: readonly number[], level: number): number[] => [...levels.slice(1), level];

/** Elapsed seconds as two-digit minutes and seconds. */
export function formatElapsed(seconds: number): string {
  const whole = Math.max(0, Math.floor(seconds));
  return `${String(Math.floor(whole / 60)).padStart(2, "0")}:${String(whole % 60).padStart(2, "0")}`;
}
