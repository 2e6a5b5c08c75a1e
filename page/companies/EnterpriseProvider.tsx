import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { useNavigate } from "react-router";
import { removeSessionItem } from "../core/api";
import { queryClient } from "../core/query";
import { useAuth } from "../auth";
import { EnterpriseContext, type EnterpriseContextValue, type SwitchSplash } from "./enterprise-context";
import { clearSelectedEnterprise, companyUuidInPath, readSelectedEnterprise, storeSelectedEnterprise } from "./selected-enterprise";
import type { Enterprise } from "./types";

const SWITCH_SPLASH_MS = 800;
// Query families that belong to the person rather than to a company.
const KEPT_ACROSS_COMPANIES = new Set(["enterprises", "user", "lang"]);

function initialCompany(): { enterprise: Enterprise | null; loading: boolean } {
  const stored = readSelectedEnterprise();
  const named = companyUuidInPath(window.location.pathname);
  if (named && named !== stored?.uuid) return { enterprise: null, loading: true };
  return { enterprise: stored, loading: false };
}

function forgetCompanyQueries(): void {
  queryClient.removeQueries({
    predicate: (query) => {
      const first = query.queryKey[0];
      return typeof first !== "string" || !KEPT_ACROSS_COMPANIES.has(first);
    },
  });
}

export function EnterpriseProvider({ children }: { children: ReactNode }) {
  const { isAuthenticated } = useAuth();
  const navigate = useNavigate();
  const [start] = useState(initialCompany);
  const [enterprise, setEnterprise] = useState<Enterprise | null>(start.enterprise);
  const [isEnterpriseLoading, setEnterpriseLoading] = useState(start.loading);
  const [switchSplash, setSwitchSplash] = useState<SwitchSplash | null>(null);
  const current = useRef<Enterprise | null>(start.enterprise);
  // The id last made current; reset by a clearing so that the next choice removes nothing.
  const lastKnownId = useRef<number | null>(start.enterprise?.id ?? null);

  const makeCurrent = useCallback((company: Enterprise | null) => {
    const previous = current.current;
    current.current = company;
    setEnterprise(company);
    if (company && previous && previous.uuid !== company.uuid) {
      removeSessionItem("selectedEnvironment");
      window.dispatchEvent(new Event("vorn:clear-environment"));
    }
    if (company === null) {
      lastKnownId.current = null;
      return;
    }
    if (lastKnownId.current !== null && lastKnownId.current !== company.id) forgetCompanyQueries();
    lastKnownId.current = company.id;
  }, []);

  const applyEnterpriseState = useCallback(
    (company: Enterprise) => {
      const previousId = current.current?.id;
      makeCurrent(company);
      storeSelectedEnterprise(company);
      if (previousId !== company.id) {
        void queryClient.invalidateQueries({ queryKey: ["folders", company.id] });
        void queryClient.invalidateQueries({ queryKey: ["role", company.id] });
      }
      return company;
    },
    [makeCurrent],
  );

  const clearEnterprise = useCallback(() => {
    makeCurrent(null);
    clearSelectedEnterprise();
  }, [makeCurrent]);

  const handleEnterpriseChange = useCallback(
    (company: Enterprise) => {
      applyEnterpriseState(company);
      navigate(`/c/${company.uuid}`);
    },
    [applyEnterpriseState, navigate],
  );

  const splashTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const triggerEnterpriseSwitchSplash = useCallback((from: Enterprise | null, to: Enterprise) => {
    clearTimeout(splashTimer.current);
    setSwitchSplash({ from, to });
    splashTimer.current = setTimeout(() => setSwitchSplash(null), SWITCH_SPLASH_MS);
  }, []);
  useEffect(() => () => clearTimeout(splashTimer.current), []);

  // The session lives in the provider above; its end clears the tab's company.
  useEffect(() => {
    // eslint-disable-next-line react-hooks/set-state-in-effect
    if (!isAuthenticated) clearEnterprise();
  }, [isAuthenticated, clearEnterprise]);

  const value = useMemo<EnterpriseContextValue>(
    () => ({
      enterprise,
      isEnterpriseLoading,
      setEnterpriseLoading,
      applyEnterpriseState,
      handleEnterpriseChange,
      clearEnterprise,
      switchSplash,
      triggerEnterpriseSwitchSplash,
    }),
    [enterprise, isEnterpriseLoading, applyEnterpriseState, handleEnterpriseChange, clearEnterprise, switchSplash, triggerEnterpriseSwitchSplash],
  );

  return <EnterpriseContext.Provider value={value}>{children}</EnterpriseContext.Provider>;
}
