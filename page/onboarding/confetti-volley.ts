import type { Options } from "canvas-confetti";

export const VOLLEY_EVERY_MS = 8000;
const MAX_DELAY_MS = 2000;
const common: Options = { ticks: 400, gravity: 0.4, particleCount: 800 };

/** The three bursts of one volley, each with the options the effect is given. */
export const VOLLEY_BURSTS: readonly Options[] = [
  { ...common, angle: 15, spread: 90, origin: { x: -0.18, y: 0.5 }, startVelocity: 65 },
  { ...common, angle: 165, spread: 90, origin: { x: 1.18, y: 0.5 }, startVelocity: 65 },
  { ...common, spread: 360, origin: { y: 0.5 }, colors: ["#6366f1", "#ffffff", "#f59e0b"] },
];

/** Fires volleys while the document is visible; returns the stop function. */
export function startVolleys(fire: (options: Options) => void, random: () => number = Math.random): () => void {
  const timers = new Set<ReturnType<typeof setTimeout>>();
  let interval: ReturnType<typeof setInterval> | undefined;
  const volley = () => {
    for (const burst of VOLLEY_BURSTS) {
      const timer = setTimeout(() => {
        timers.delete(timer);
        fire(burst);
      }, random() * MAX_DELAY_MS);
      timers.add(timer);
    }
  };
  const stop = () => {
    clearInterval(interval);
    interval = undefined;
    timers.forEach(clearTimeout);
    timers.clear();
  };
  const resume = () => {
    stop();
    volley();
    interval = setInterval(volley, VOLLEY_EVERY_MS);
  };
  const onVisibility = () => (document.hidden ? stop() : resume());
  document.addEventListener("visibilitychange", onVisibility);
  if (!document.hidden) resume();
  return () => {
    document.removeEventListener("visibilitychange", onVisibility);
    stop();
  };
}
