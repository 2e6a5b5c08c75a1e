// The bar graph of a voice note is drawn from its address alone: the same
// clip shows the same shape everywhere without reading its samples.

/** Bar heights in percent of the graph; the first bar stays low so the graph starts quietly. */
export function audioBarHeights(src: string | undefined, count: number): number[] {
  const key = src || "default";
  let seed = 0;
  for (let index = 0; index < key.length; index += 1) seed += key.charCodeAt(index);
  return Array.from({ length: count }, (_, k) => {
    const x = Math.sin(seed + k) * 10_000;
    const height = 20 + Math.floor((x - Math.floor(x)) * 80);
    return k === 0 ? Math.min(height, 20) : height;
  });
}

/** Minutes and two-digit seconds; "0:00" for no duration. */
export function formatClock(seconds: number): string {
  if (!Number.isFinite(seconds) || seconds <= 0) return "0:00";
  const whole = Math.floor(seconds);
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, "0")}`;
}

export const PLAYBACK_RATES = [1, 1.5, 2] as const;
export const nextRate = (rate: number): number => PLAYBACK_RATES[(PLAYBACK_RATES.indexOf(rate as 1) + 1) % PLAYBACK_RATES.length]!;

/** Far past any real end: seeking there makes a recording without a header compute its length. */
export const DURATION_PROBE_SECONDS = 1_000_000_000;
