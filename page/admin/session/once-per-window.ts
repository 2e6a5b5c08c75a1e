/** Runs `action` at the first call, then ignores calls until `windowMs` have passed since that run. */
export function oncePerWindow(action: () => void, windowMs: number, now: () => number = Date.now): () => void {
  let lastRun = -Infinity;
  return () => {
    const at = now();
    if (at - lastRun < windowMs) return;
    lastRun = at;
    action();
  };
}
