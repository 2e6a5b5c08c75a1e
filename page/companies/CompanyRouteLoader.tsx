import { useEffect, useLayoutEffect, useRef } from "react";
import { Outlet, useNavigate, useParams } from "react-router";
import { i18n } from "../core/translations/translations";
import { failureStatus, useAuth } from "../auth";
import { toast } from "../core/ui/toast";
import { CompanyLoadingSkeleton } from "./CompanyLoadingSkeleton";
import { getEnterpriseByUuid, switchEnterprise } from "./companies-api";
import { startEarlyCompanySwitch, takeEarlyCompanySwitch } from "./early-company";
import { useEnterpriseContext } from "./enterprise-context";
import { pickReachableCompany } from "./pick-reachable-company";
import { keptEnterprise } from "./selected-enterprise";
import type { Enterprise } from "./types";

const UNAVAILABLE_STATUSES = new Set([403, 404, 422]);

class CompanyNotFound extends Error {
  readonly status = 404;
}

function statusOf(failure: unknown): number | undefined {
  return failure instanceof CompanyNotFound ? failure.status : failureStatus(failure);
}

if (typeof window !== "undefined") startEarlyCompanySwitch(window.location.pathname);

/** Makes the company named by the address current, or moves to one the user can reach. */
export function CompanyRouteLoader() {
  const { enterprise_id: routeUuid = "" } = useParams();
  const { isAuthenticated } = useAuth();
  const { enterprise, isEnterpriseLoading, setEnterpriseLoading, applyEnterpriseState, clearEnterprise, triggerEnterpriseSwitchSplash } =
    useEnterpriseContext();
  const navigate = useNavigate();
  const currentRef = useRef(enterprise);
  useLayoutEffect(() => {
    currentRef.current = enterprise;
  }, [enterprise]);

  useEffect(() => {
    if (!isAuthenticated || routeUuid === "") return;
    if (routeUuid === currentRef.current?.uuid) {
      setEnterpriseLoading(false);
      return;
    }
    let dropped = false;
    setEnterpriseLoading(true);

    const makeCurrent = async (company: Enterprise, switched = false) => {
      const previous = currentRef.current;
      if (!switched && previous?.id !== company.id) await switchEnterprise(company.id);
      if (dropped) return;
      applyEnterpriseState(company);
      if (previous && previous.uuid !== company.uuid) triggerEnterpriseSwitchSplash(previous, company);
    };

    // A run dropped after its notice (the context changed under it) is redone for the same
    // address: the notice keeps one id so the redo replaces it instead of showing it twice.
    const unavailableToast = () =>
      toast.error(i18n.t("invalid_enterprise_url_unavailable", "O link da empresa é inválido e não está disponível."), {
        id: "invalid_enterprise_url_unavailable",
      });

    void (async () => {
      try {
        // looked up and made current at the service as the application loaded, when the tab held no such company
        const early = takeEarlyCompanySwitch(routeUuid);
        const company = await (early ?? getEnterpriseByUuid(routeUuid, { params: { _t: Date.now() } }));
        if (!company) throw new CompanyNotFound();
        if (dropped) return;
        await makeCurrent(company, early !== undefined);
      } catch (failure) {
        if (dropped) return;
        const status = statusOf(failure);
        // The service ended the session: its end leads to sign-in, and a move of ours would race it.
        if (status === 401) return;
        // No answer at all (offline): no refusal either; the company the tab or the last window had open opens
        // from the local data, and the service's answers refresh or refuse it once it is reachable.
        const kept = status === undefined ? keptEnterprise() : null;
        if (kept?.uuid === routeUuid) {
          applyEnterpriseState(kept);
          return;
        }
        const fallback = await pickReachableCompany({
          excludedEnterpriseUuids: [routeUuid],
          preferLastEnterprise: status === 403,
        });
        if (dropped) return;
        if (status !== undefined && UNAVAILABLE_STATUSES.has(status)) unavailableToast();
        if (fallback) {
          try {
            await makeCurrent(fallback);
          } catch {
            // The service refused the switch; the loader of the next address tries again.
          }
          if (!dropped) navigate(`/c/${fallback.uuid}`, { replace: true });
        } else {
          clearEnterprise();
          navigate(status === 404 || status === 422 ? "/onboarding" : "/", { replace: true });
        }
      } finally {
        if (!dropped) setEnterpriseLoading(false);
      }
    })();

    // Work for an earlier address is dropped; the next address's run marks loading again.
    return () => {
      dropped = true;
      setEnterpriseLoading(false);
    };
  }, [isAuthenticated, routeUuid, setEnterpriseLoading, applyEnterpriseState, clearEnterprise, triggerEnterpriseSwitchSplash, navigate]);

  if (isEnterpriseLoading || routeUuid !== enterprise?.uuid) return <CompanyLoadingSkeleton />;
  return <Outlet />;
}
