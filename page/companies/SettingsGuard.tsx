import { useEffect, useRef, useState } from "react";
import { Navigate, Outlet, useLocation } from "react-router";
import { i18n } from "../core/translations/translations";
import { queryClient } from "../core/query";
import { toast } from "../core/ui/toast";
import { useEnterpriseContext } from "./enterprise-context";
import { useEnterpriseRole } from "./role";

// Shown once per company and path, even when the guard mounts again.
const warned = new Set<string>();

/** Keeps plain members out of the company's settings pages; the role is refetched on entry. */
export function SettingsGuard() {
  const { enterprise, isEnterpriseLoading } = useEnterpriseContext();
  const { pathname } = useLocation();
  const companyId = enterprise ? String(enterprise.id) : undefined;
  const role = useEnterpriseRole(companyId);
  const [refetchedSince, setRefetchedSince] = useState<{ id: string; at: number } | null>(null);
  const entered = useRef<string | null>(null);

  useEffect(() => {
    if (!companyId || entered.current === companyId) return;
    entered.current = companyId;
    const at = Date.now();
    void queryClient.invalidateQueries({ queryKey: ["role", companyId], exact: true }).finally(() => {
      setRefetchedSince({ id: companyId, at });
    });
  }, [companyId]);

  const refetched = refetchedSince !== null && refetchedSince.id === companyId && Math.max(role.dataUpdatedAt, role.errorUpdatedAt) >= refetchedSince.at;
  const denied = role.isMember && refetched && enterprise !== null;

  useEffect(() => {
    if (!denied || !enterprise) return;
    const mark = `${enterprise.uuid}|${pathname}`;
    if (warned.has(mark)) return;
    warned.add(mark);
    toast.error(i18n.t("you_dont_have_permission", "Você não tem permissão para acessar esta página."));
  }, [denied, enterprise, pathname]);

  if (isEnterpriseLoading || !enterprise) return null;
  if (role.isError && role.data === undefined) return <Navigate to={`/c/${enterprise.uuid}`} replace />;
  if (role.isLoading || !refetched) return null;
  if (denied) return <Navigate to={`/c/${enterprise.uuid}`} replace />;
  return <Outlet />;
}
