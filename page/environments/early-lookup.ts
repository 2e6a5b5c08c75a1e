// The environment an address names, for the start of a page: its provider
// looks it up only after the application's first render.
import { earlyAnswer } from "../core/boot/early-answer";
import type { Environment } from "./environment";
import { getEnvironmentByUuid } from "./environments-api";
import { routeScope } from "./route-scope";
import { initialEnvironment } from "./selected-environment";

const early = earlyAnswer<Environment | null>();

/**
 * The environment `pathname` names: the tab's stored one when it is that one, else its lookup, begun now and
 * handed to the provider once. Undefined when the address names none or nothing can be asked.
 */
export function routeEnvironmentEarly(pathname: string): Promise<Environment | null> | undefined {
  const uuid = routeScope(pathname).environmentUuid;
  if (!uuid) return undefined;
  const own = initialEnvironment(pathname);
  if (own) return Promise.resolve(own);
  return early.start(uuid, () => getEnvironmentByUuid(uuid));
}

/** The lookup of `uuid` begun as the page loaded, once; undefined when none was. */
export const takeEarlyEnvironmentLookup = (uuid: string) => early.take(uuid);
