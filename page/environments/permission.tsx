import type { ReactNode } from "react";
import { useEnvironmentContext } from "./environment-context";
import { hasMinRole, ENVIRONMENT_ROLES, type EnvironmentRole } from "./roles";

/** Role checks on the current environment; all false without one or without the caller's membership. */
export function useEnvironmentPermission() {
  const { environment } = useEnvironmentContext();
  const role = environment?.user_permission ? environment.user_permission.role_environment : undefined;
  const known = Boolean(environment?.user_permission);
  return {
    canManageEnvironment: known && hasMinRole(role, ENVIRONMENT_ROLES.OWNER),
    hasMinPermission: (minimum: EnvironmentRole) => known && hasMinRole(role, minimum),
    hasPermission: (exact: EnvironmentRole) => known && role === exact,
  };
}

interface GuardProps {
  allowedPermissions?: EnvironmentRole[];
  minPermission?: EnvironmentRole;
  fallback?: ReactNode;
  children: ReactNode;
}

/** Shows its children to the listed roles, else from a minimum role, else from full editing on. */
export function EnvironmentPermissionGuard({ allowedPermissions, minPermission, fallback = null, children }: GuardProps) {
  const { hasPermission, hasMinPermission } = useEnvironmentPermission();
  let allowed: boolean;
  if (allowedPermissions && allowedPermissions.length > 0) allowed = allowedPermissions.some(hasPermission);
  else if (minPermission) allowed = hasMinPermission(minPermission);
  else allowed = hasMinPermission(ENVIRONMENT_ROLES.EDIT);
  return <>{allowed ? children : fallback}</>;
}
