import { getIdleSeconds } from "../../desktop-bridge";

export const IDLE_AFTER_MS = 30 * 60_000;
export const IDLE_POLL_MS = 30_000;
const ACTIVITY_THROTTLE_MS = 5_000;
export const IDLE_CHANNEL = "vorn-user-idle";
const ACTIVITY_EVENTS = ["pointermove", "keydown", "mousedown", "pointerdown", "touchstart"] as const;

export type IdleListener = (idle: boolean) => void;
export type StopTracker = () => void;

/** Idleness from the page's own input events, shared by every tab of the browser. */
export function startPageIdleTracker(onChange: IdleListener): StopTracker {
  const channel = typeof BroadcastChannel === "function" ? new BroadcastChannel(IDLE_CHANNEL) : null;
  let lastActivity = 0;
  let idle = false;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const set = (next: boolean) => {
    if (next === idle) return;
    idle = next;
    onChange(next);
  };
  const arm = () => {
    clearTimeout(timer);
    timer = setTimeout(() => set(true), IDLE_AFTER_MS);
  };
  const activity = (share: boolean) => {
    const now = Date.now();
    if (now - lastActivity < ACTIVITY_THROTTLE_MS) return;
    lastActivity = now;
    set(false);
    arm();
    if (share) channel?.postMessage({ type: "activity" });
  };
  const own = () => activity(true);
  const onVisible = () => {
    if (document.visibilityState === "visible") own();
  };
  const onMessage = (event: MessageEvent) => {
    if ((event.data as { type?: unknown } | null)?.type === "activity") activity(false);
  };
  arm();
  for (const name of ACTIVITY_EVENTS) window.addEventListener(name, own, { passive: true });
  document.addEventListener("visibilitychange", onVisible);
  channel?.addEventListener("message", onMessage);
  return () => {
    clearTimeout(timer);
    for (const name of ACTIVITY_EVENTS) window.removeEventListener(name, own);
    document.removeEventListener("visibilitychange", onVisible);
    channel?.removeEventListener("message", onMessage);
    channel?.close();
  };
}

/** Idleness from the operating system's time since the last input; falls back to the page tracker when the shell cannot tell. */
export function startShellIdleTracker(onChange: IdleListener): StopTracker {
  let idle = false;
  let stopped = false;
  let fallback: StopTracker | undefined;
  const poll = async () => {
    let seconds: number | null;
    try {
      seconds = await getIdleSeconds();
    } catch {
      return; // a failed call changes nothing
    }
    if (stopped) return;
    if (seconds === null) {
      clearInterval(timer);
      fallback ??= startPageIdleTracker(onChange);
      return;
    }
    const next = seconds * 1000 >= IDLE_AFTER_MS;
    if (next !== idle) {
      idle = next;
      onChange(next);
    }
  };
  const timer = setInterval(() => void poll(), IDLE_POLL_MS);
  void poll();
  return () => {
    stopped = true;
    clearInterval(timer);
    fallback?.();
  };
}
