import { useEffect, useRef, useState } from "react";
import { Navigate, Outlet, useLocation, useMatch } from "react-router";
import { useIsRestoring } from "@tanstack/react-query";
import { toApiError } from "../core/api";
import { useIsOnline } from "../core/hooks";
import { i18n } from "../core/translations/translations";
import { queryClient } from "../core/query";
import { toast } from "../core/ui/toast";
import { useEnterpriseContext } from "./enterprise-context";
import { useEnterpriseRole } from "./role";
import { SettingsAccessContext, settingsAccess } from "./settings-access";
import { SettingsAccessState } from "./settings/SettingsAccessState";

// Shown once per company and path, even when the guard mounts again.
const warned = new Set<string>();

/**
 * Keeps plain members out of the company's settings pages. The role is
 * refetched on entry; meanwhile the settings frame shows that it is checking,
 * offline the stored role decides, and only an answer turns a person away.
 */
export function SettingsGuard() {
  const { enterprise, isEnterpriseLoading } = useEnterpriseContext();
  const { pathname } = useLocation();
  const inFrame = useMatch("/c/:enterprise_id/settings/*") !== null;
  const online = useIsOnline();
  const restoring = useIsRestoring();
  const companyId = enterprise ? String(enterprise.id) : undefined;
  const role = useEnterpriseRole(companyId);
  const [refetchedSince, setRefetchedSince] = useState<{ id: string; at: number } | null>(null);
  const entered = useRef<string | null>(null);

  useEffect(() => {
    if (!companyId || restoring || entered.current === companyId) return;
    entered.current = companyId;
    const at = Date.now();
    setRefetchedSince({ id: companyId, at });
    void queryClient.invalidateQueries({ queryKey: ["role", companyId], exact: true });
  }, [companyId, restoring]);

  const since = refetchedSince !== null && refetchedSince.id === companyId ? refetchedSince.at : undefined;
  const access = settingsAccess({
    companyKnown: !isEnterpriseLoading && enterprise !== null && !restoring,
    online,
    role: { known: role.data !== undefined && role.data !== null, isMember: role.isMember },
    refetched: since !== undefined && role.dataUpdatedAt >= since,
    failure: since !== undefined && role.isError && role.errorUpdatedAt >= since ? { status: toApiError(role.error).status } : null,
  });
  const denied = access === "denied" && enterprise !== null;

  useEffect(() => {
    if (!denied || !enterprise) return;
    const mark = `${enterprise.uuid}|${pathname}`;
    if (warned.has(mark)) return;
    warned.add(mark);
    toast.error(i18n.t("you_dont_have_permission", "Você não tem permissão para acessar esta página."));
  }, [denied, enterprise, pathname]);

  if (denied) return <Navigate to={`/c/${enterprise.uuid}`} replace />;
  return (
    <SettingsAccessContext.Provider value={access}>
      {/* the settings frame draws itself at once and holds its page back; other pages wait here */}
      {inFrame || access === "allowed" ? <Outlet /> : <SettingsAccessState access={access} />}
    </SettingsAccessContext.Provider>
  );
}
