/** A blink is 24 steps of 7.5 ms (180 ms in all). */
export const BLINK_STEPS = 24;
export const BLINK_STEP_MS = 7.5;

/** Vertical scale of the eyes at step t of a blink: closes, then opens; never below 0.02. */
export function blinkScale(step: number): number {
  const f = step / BLINK_STEPS;
  const scale = f < 0.5 ? 1 - (2 * f) ** 2 : (2 * f - 1) ** 2;
  return Math.max(0.02, scale);
}

/** Pause before the next automatic blink: 2.6 s plus up to 2.2 s. */
export function autoBlinkPause(random: () => number = Math.random): number {
  return 2_600 + random() * 2_200;
}
