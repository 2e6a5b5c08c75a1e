// The tab's current environment as stored for its next page load.
import { getSessionJson, removeSessionItem, setSessionItem } from "../core/api";
import { normalizeEnvironment, type Environment } from "./environment";
import { routeScope } from "./route-scope";

const SELECTED_ENVIRONMENT_KEY = "selectedEnvironment";

function storedEnvironment(): Environment | null {
  return normalizeEnvironment(getSessionJson(SELECTED_ENVIRONMENT_KEY));
}

/** The stored environment, unless the address names another one. */
export function initialEnvironment(pathname: string): Environment | null {
  const stored = storedEnvironment();
  const named = routeScope(pathname).environmentUuid;
  return named && named !== stored?.uuid ? null : stored;
}

export function storeEnvironment(environment: Environment | null): void {
  if (environment) setSessionItem(SELECTED_ENVIRONMENT_KEY, JSON.stringify(environment));
  else removeSessionItem(SELECTED_ENVIRONMENT_KEY);
}
