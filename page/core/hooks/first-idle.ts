import { useEffect, useState } from "react";

// The longest the wait lasts on a page that stays busy.
const IDLE_WAIT_MS = 2000;

// Offline, a page its worker does not serve yet cannot fetch the parts'
// modules, and a module that fails to load stands for the whole screen: the
// parts wait for the network to be back.
function online(): Promise<void> {
  if (typeof navigator === "undefined" || navigator.onLine !== false) return Promise.resolve();
  return new Promise((resolve) => window.addEventListener("online", () => resolve(), { once: true }));
}

let reached = false;
const waiting = new Set<() => void>();
let scheduled = false;

function reach() {
  reached = true;
  for (const wake of [...waiting]) wake();
  waiting.clear();
}

// After the frame that shows the first screen, once the page is online, at its next idle moment.
function schedule() {
  if (scheduled) return;
  scheduled = true;
  requestAnimationFrame(() =>
    setTimeout(() => {
      void online().then(() => {
        if (typeof requestIdleCallback === "function") requestIdleCallback(reach, { timeout: IDLE_WAIT_MS });
        else reach();
      });
    }, 0),
  );
}

/**
 * False until the page's first screen has painted, the page is online and it
 * has been idle once, then true for good: parts that draw nothing until opened
 * (dialog hosts, closed dialogs) mount then, so their modules do not load
 * beside the first screen's.
 */
export function useFirstIdle(): boolean {
  const [idle, setIdle] = useState(reached);
  useEffect(() => {
    if (idle) return;
    const wake = () => setIdle(true);
    if (reached) return wake();
    waiting.add(wake);
    schedule();
    return () => {
      waiting.delete(wake);
    };
  }, [idle]);
  return idle;
}
