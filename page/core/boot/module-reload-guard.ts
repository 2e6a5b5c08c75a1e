import { getSessionItem, setSessionItem } from "../api";

export const LAST_RELOAD_KEY = "vorn:last-chunk-reload";
export const RELOAD_INTERVAL_MS = 10_000;
// How long after the network's return a failed module load is still taken as the network's.
const NETWORK_RETURN_MS = 10_000;
// Vite's module loader raises this on the window when a lazily loaded module or one of its dependencies fails.
export const MODULE_LOAD_FAILURE_EVENT = "vite:preloadError";

export interface ReloadGuardEnvironment {
  isOnline: () => boolean;
  now: () => number;
  reload: () => void;
}

const browser: ReloadGuardEnvironment = {
  isOnline: () => navigator.onLine,
  now: () => Date.now(),
  reload: () => window.location.reload(),
};

/** Reloads once after a failed module load, at most every ten seconds per tab, never offline. */
export function handleModuleLoadFailure(env: ReloadGuardEnvironment = browser): boolean {
  if (!env.isOnline()) return false;
  const last = Number(getSessionItem(LAST_RELOAD_KEY) ?? 0);
  const now = env.now();
  if (Number.isFinite(last) && now - last < RELOAD_INTERVAL_MS) return false;
  setSessionItem(LAST_RELOAD_KEY, String(now));
  env.reload();
  return true;
}

/**
 * The failed load is still reported to the screen that asked for it: the event is not cancelled.
 * Once the document has begun to leave (a link, `location.assign`), the loads still running
 * are cut off by the navigation itself and fail: those are not a stale build, and a reload
 * would take the place of the navigation asked for, keeping the tab on the address it left.
 * A leave the person declined (the unsaved-text question) ends with their next key or click,
 * which turns the guard back on.
 * A load asked for while the network was down may report its failure only once the browser
 * says it is back online: until ten seconds after the network's return a failure is taken as
 * the network's, and left to the screen's own reload button.
 */
export function installModuleReloadGuard(env: ReloadGuardEnvironment = browser): () => void {
  let leaving = false;
  let networkDown = !env.isOnline();
  let networkBackAt: number | undefined;
  const onLeave = () => {
    leaving = true;
  };
  const onStay = () => {
    leaving = false;
  };
  const onOffline = () => {
    networkDown = true;
  };
  const onOnline = () => {
    networkDown = false;
    networkBackAt = env.now();
  };
  const justBack = () => networkDown || (networkBackAt !== undefined && env.now() - networkBackAt < NETWORK_RETURN_MS);
  const listener = () => {
    if (!leaving && !justBack()) handleModuleLoadFailure(env);
  };
  const events: [string, () => void][] = [
    ["beforeunload", onLeave],
    ["pointerdown", onStay],
    ["keydown", onStay],
    ["offline", onOffline],
    ["online", onOnline],
    [MODULE_LOAD_FAILURE_EVENT, listener],
  ];
  for (const [name, handler] of events) window.addEventListener(name, handler, true);
  return () => {
    for (const [name, handler] of events) window.removeEventListener(name, handler, true);
  };
}
