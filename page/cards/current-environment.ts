import { useContext } from "react";
import { EnvironmentContext, hasMinRole, type EnvironmentRole } from "../environments";
import { serverIdOf } from "./card-record";

/**
 * The tab's current environment where there is one: pickers also sit in
 * lists outside any environment (personal tasks), which then have none.
 */
export function useCurrentEnvironment() {
  const environment = useContext(EnvironmentContext)?.environment ?? null;
  const role = environment?.user_permission?.role_environment;
  const knownRole = typeof role === "string" ? role : undefined;
  return {
    environmentId: serverIdOf(environment?.id),
    role: knownRole,
    /** The caller's role in it reaches `minimum` (false without a known role). */
    reaches: (minimum: EnvironmentRole) => knownRole !== undefined && hasMinRole(knownRole, minimum),
  };
}
