export type OpenState = "loading" | "opened" | "choice";

const FOCUS_GRACE_MS = 300;
const CHOICE_AFTER_MS = 1500;

/** Hands a deep link to the operating system through a temporary link. */
export function launchDeepLink(address: string): void {
  const link = document.createElement("a");
  link.href = address;
  link.style.display = "none";
  document.body.appendChild(link);
  link.click();
  link.remove();
}

/**
 * Tries the desktop program and watches whether it took over: the tab hidden,
 * or focus lost later than a grace period after an attempt. Returns the retry
 * function and the stop function.
 */
export function watchDesktopOpen(launch: () => void, onState: (state: OpenState) => void) {
  let state: OpenState = "loading";
  let attemptAt = 0;
  const set = (next: OpenState) => {
    if (state === next || state === "opened") return;
    state = next;
    onState(next);
  };
  const onVisibility = () => {
    if (document.visibilityState === "hidden") set("opened");
  };
  const onBlur = () => {
    if (Date.now() - attemptAt > FOCUS_GRACE_MS) set("opened");
  };
  const attempt = () => {
    attemptAt = Date.now();
    launch();
  };
  document.addEventListener("visibilitychange", onVisibility);
  window.addEventListener("blur", onBlur);
  attempt();
  const timer = setTimeout(() => {
    if (state === "loading") set("choice");
  }, CHOICE_AFTER_MS);
  return {
    retry: attempt,
    stop() {
      clearTimeout(timer);
      document.removeEventListener("visibilitychange", onVisibility);
      window.removeEventListener("blur", onBlur);
    },
  };
}
