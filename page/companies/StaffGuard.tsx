import type { ReactNode } from "react";
import { useEnterpriseContext } from "./enterprise-context";
import { useEnterpriseRole } from "./role";

/** Content for owners and managers: nothing while the role is unknown, nothing for members. */
export function EnterpriseStaffGuard({ children }: { children: ReactNode }) {
  const { enterprise } = useEnterpriseContext();
  const role = useEnterpriseRole(enterprise ? String(enterprise.id) : undefined);
  if (!enterprise || role.isLoading || role.data === undefined) return null;
  if (role.isMember) return null;
  if (!role.isOwner && !role.isManager) return null;
  return <>{children}</>;
}
