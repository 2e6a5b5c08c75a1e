// The tab's current environment as stored for its next page load, and the last window's one for a new window.
import { getLocalJson, getSessionJson, removeLocalItem, removeSessionItem, setLocalItem, setSessionItem } from "../core/api";
import { normalizeEnvironment, type Environment } from "./environment";
import { routeScope } from "./route-scope";

const SELECTED_ENVIRONMENT_KEY = "selectedEnvironment";
// Shared by the browser's windows, and emptied with the rest at sign-out.
const LAST_WINDOW_ENVIRONMENT_KEY = "lastWindowEnvironment";

function storedEnvironment(): Environment | null {
  return normalizeEnvironment(getSessionJson(SELECTED_ENVIRONMENT_KEY));
}

function lastWindowEnvironment(): Environment | null {
  return normalizeEnvironment(getLocalJson(LAST_WINDOW_ENVIRONMENT_KEY));
}

/**
 * A new window (the desktop app's next launch, a new tab) holds no environment of its own: when its address
 * names the one the last window had open, the tab takes that one, so the board starts from the local data as
 * in a reloaded tab instead of waiting for the service's lookup, which then refreshes or refuses it as there.
 */
function adoptLastWindowEnvironment(named: string): Environment | null {
  const last = lastWindowEnvironment();
  if (last?.uuid !== named) return null;
  setSessionItem(SELECTED_ENVIRONMENT_KEY, JSON.stringify(last));
  return last;
}

/** The stored environment, unless the address names another one. */
export function initialEnvironment(pathname: string): Environment | null {
  const named = routeScope(pathname).environmentUuid;
  const stored = storedEnvironment() ?? (named ? adoptLastWindowEnvironment(named) : null);
  return named && named !== stored?.uuid ? null : stored;
}

export function storeEnvironment(environment: Environment | null): void {
  if (environment) {
    const text = JSON.stringify(environment);
    setSessionItem(SELECTED_ENVIRONMENT_KEY, text);
    setLocalItem(LAST_WINDOW_ENVIRONMENT_KEY, text);
  } else {
    removeSessionItem(SELECTED_ENVIRONMENT_KEY);
    removeLocalItem(LAST_WINDOW_ENVIRONMENT_KEY);
  }
}
