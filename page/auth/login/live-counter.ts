import { useEffect, useRef, useState } from "react";
import { settings } from "../../core/config";

const POLL_MS = 5000;
const FIRST_COUNT_MS = 1400;
const LATER_COUNT_MS = 800;

/** The figure of an answer, when it is a positive number. */
export function acceptedCount(body: unknown): number | null {
  const value = (body as { system_card_count?: unknown } | null)?.system_card_count;
  return typeof value === "number" && Number.isFinite(value) && value > 0 ? value : null;
}

/** Eased position of a count-up at elapsed fraction t. */
export function countAt(from: number, to: number, t: number): number {
  const clamped = Math.min(1, Math.max(0, t));
  return Math.round(from + (to - from) * (1 - (1 - clamped) ** 3));
}

/**
 * The figure as the service answers it, or null. A public read: it goes out
 * without the application's HTTP client, which the sign-in page otherwise only
 * runs once the form is sent; its first request runs (and compiles) the
 * client's whole pipeline, about 1.3 MiB of the page's process.
 */
async function readCount(): Promise<number | null> {
  const answer = await fetch(`${settings.apiBaseUrl}/metrics/system-card-count`);
  return answer.ok ? acceptedCount(await answer.json()) : null;
}

/** The service-wide activity figure, polled while the page is open and counted up smoothly. */
export function useLiveCounter(): number | null {
  const [target, setTarget] = useState<number | null>(null);
  const [shown, setShown] = useState(0);
  const reached = useRef(0);

  useEffect(() => {
    let open = true;
    const poll = () => {
      readCount()
        .then((value) => {
          if (open && value !== null) setTarget(value);
        })
        .catch(() => undefined);
    };
    poll();
    const timer = setInterval(poll, POLL_MS);
    return () => {
      open = false;
      clearInterval(timer);
    };
  }, []);

  useEffect(() => {
    if (target === null) return;
    const from = reached.current;
    const duration = from === 0 ? FIRST_COUNT_MS : LATER_COUNT_MS;
    const started = performance.now();
    let frame = 0;
    const step = (now: number) => {
      const value = countAt(from, target, (now - started) / duration);
      reached.current = value;
      setShown(value);
      if (now - started < duration) frame = requestAnimationFrame(step);
    };
    frame = requestAnimationFrame(step);
    return () => cancelAnimationFrame(frame);
  }, [target]);

  return target === null ? null : shown;
}
