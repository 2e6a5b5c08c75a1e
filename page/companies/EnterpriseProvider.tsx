import { dispatchWindowEvent } from "../core/events";
import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { useLocation, useNavigate } from "react-router";
import { getStoredToken, removeSessionItem } from "../core/api";
import { settings } from "../core/config";
import { purgeOnCompanySwitch, queryClient } from "../core/query";
import { pushClient, useCompanyChannel, useCompanyUserChannel, useUserChannel } from "../core/push";
import { failureBody, failureStatus, useAuth } from "../auth";
import { AccessRemovedDialog } from "./AccessRemovedDialog";
import {
  getCompanyPresence,
  getEnterpriseByUuid,
  reportLastEnterprise,
  sendLeavingReport,
  verifyLastEnterprise,
  type LastCompanySource,
  type OnlineUser,
} from "./companies-api";
import { companyChannelHandlers, companyUserChannelHandlers, userChannelHandlers, type CompanyEventContext } from "./company-events";
import { EnterpriseContext, type EnterpriseContextValue, type SwitchSplash } from "./enterprise-context";
import { companyGlance } from "./glance";
import { createReportThrottle } from "./last-company-report";
import { removalTarget, suggestedEnterpriseOf } from "./removal";
import { roleQueryKey } from "./role";
import { adoptLastWindowEnterprise, clearSelectedEnterprise, companyUuidInPath, readSelectedEnterprise, storeSelectedEnterprise } from "./selected-enterprise";
import type { Enterprise } from "./types";

const SWITCH_SPLASH_MS = 800;
const MANUAL_SWITCH_MS = 10_000;

function initialCompany(): { enterprise: Enterprise | null; loading: boolean } {
  adoptLastWindowEnterprise(window.location.pathname);
  const stored = readSelectedEnterprise();
  const named = companyUuidInPath(window.location.pathname);
  if (named && named !== stored?.uuid) return { enterprise: null, loading: true };
  return { enterprise: stored, loading: false };
}

function clearEnvironment(): void {
  removeSessionItem("selectedEnvironment");
  dispatchWindowEvent("vorn:clear-environment");
}

function invalidateCompanyScope(id: number): void {
  void queryClient.invalidateQueries({ queryKey: ["folders", String(id)] });
  void queryClient.invalidateQueries({ queryKey: roleQueryKey(id) });
}

/** The tab's current company, its reports to the service and its push channels. */
export function EnterpriseProvider({ children }: { children: ReactNode }) {
  const { isAuthenticated, user } = useAuth();
  const navigate = useNavigate();
  const { pathname, search } = useLocation();
  const [start] = useState(initialCompany);
  const [enterprise, setEnterpriseState] = useState<Enterprise | null>(start.enterprise);
  const [isEnterpriseLoading, setEnterpriseLoading] = useState(start.loading);
  const [isManualEnterpriseSwitching, setIsManualEnterpriseSwitching] = useState(false);
  const [switchSplash, setSwitchSplash] = useState<SwitchSplash | null>(null);
  const [onlineUsers, setOnlineUsers] = useState<OnlineUser[]>([]);
  const [removal, setRemoval] = useState<{ target: string } | null>(null);
  const current = useRef<Enterprise | null>(start.enterprise);
  // Set once the user lost a company; lasts for the life of the page.
  const redirecting = useRef(false);
  const [shouldReport] = useState(() => createReportThrottle());

  const setEnterprise = useCallback((company: Enterprise | null) => {
    const previous = current.current;
    current.current = company;
    setEnterpriseState(company);
    purgeOnCompanySwitch(queryClient, previous?.id, company?.id);
  }, []);

  const applyEnterpriseState = useCallback(
    (company: Enterprise) => {
      const previousId = current.current?.id;
      if (current.current && current.current.uuid !== company.uuid) clearEnvironment();
      setEnterprise(company);
      storeSelectedEnterprise(company);
      if (previousId !== company.id) invalidateCompanyScope(company.id);
      return company;
    },
    [setEnterprise],
  );

  const clearEnterprise = useCallback(() => {
    setEnterprise(null);
    clearSelectedEnterprise();
    clearEnvironment();
  }, [setEnterprise]);

  const handleEnterpriseChange = useCallback(
    (company: Enterprise | null) => {
      if (!company) {
        clearEnterprise();
        return;
      }
      if (company.id !== current.current?.id) {
        clearEnvironment();
        setEnterprise(company);
        storeSelectedEnterprise(company);
      }
      getEnterpriseByUuid(company.uuid)
        .then((fresh) => {
          const next = fresh ?? company;
          setEnterprise(next);
          storeSelectedEnterprise(next);
          invalidateCompanyScope(next.id);
          void queryClient.invalidateQueries({ queryKey: ["onboarding-status"] });
        })
        .catch((failure: unknown) => console.error("Error updating enterprise details:", failure));
    },
    [clearEnterprise, setEnterprise],
  );

  const refreshEnterprise = useCallback(async () => {
    const uuid = current.current?.uuid;
    if (!uuid) return;
    try {
      const fresh = await getEnterpriseByUuid(uuid, { params: { _t: Date.now() } });
      if (!fresh) return;
      setEnterprise(fresh);
      storeSelectedEnterprise(fresh);
      invalidateCompanyScope(fresh.id);
    } catch (failure) {
      console.error("Error refreshing enterprise details:", failure);
    }
  }, [setEnterprise]);

  const updateEnterpriseContext = useCallback(
    (changes: Partial<Enterprise>) => {
      const now = current.current;
      if (!now) return;
      const next = { ...now, ...changes, id: now.id, uuid: now.uuid } as Enterprise;
      setEnterprise(next);
      storeSelectedEnterprise(next);
      queryClient.setQueriesData({ queryKey: ["enterprises"] }, (list: unknown) => {
        if (!Array.isArray(list)) return list;
        return list.map((pivot: unknown) => {
          const entry = pivot as { enterprise?: Enterprise; enterprise_id?: unknown } | null;
          if (!entry || (Number(entry.enterprise?.id) !== now.id && Number(entry.enterprise_id) !== now.id)) return pivot;
          return { ...entry, enterprise: { ...entry.enterprise, ...changes } };
        });
      });
    },
    [setEnterprise],
  );

  const splashTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const triggerEnterpriseSwitchSplash = useCallback((from: Enterprise | null, to: Enterprise) => {
    clearTimeout(splashTimer.current);
    setSwitchSplash({ from, to, fromGlance: from ? companyGlance(from) : null, toGlance: companyGlance(to) });
    splashTimer.current = setTimeout(() => setSwitchSplash(null), SWITCH_SPLASH_MS);
  }, []);

  const manualTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const beginManualEnterpriseSwitch = useCallback((companyId: number | string | null | undefined) => {
    if (companyId === null || companyId === undefined || String(companyId) === "") return;
    clearTimeout(manualTimer.current);
    setIsManualEnterpriseSwitching(true);
    manualTimer.current = setTimeout(() => setIsManualEnterpriseSwitching(false), MANUAL_SWITCH_MS);
  }, []);
  useEffect(
    () => () => {
      clearTimeout(splashTimer.current);
      clearTimeout(manualTimer.current);
    },
    [],
  );

  // The session lives in the provider above; its end clears the tab's company.
  useEffect(() => {
    if (isAuthenticated) return;
    // eslint-disable-next-line react-hooks/set-state-in-effect
    setEnterprise(null);
    clearSelectedEnterprise();
    setEnterpriseLoading(false);
  }, [isAuthenticated, setEnterprise]);

  // Loss of the company: take the suggested company when there is one, then tell the user.
  const pathRef = useRef(pathname + search);
  useEffect(() => {
    pathRef.current = pathname + search;
  }, [pathname, search]);
  const loseCompany = useCallback(
    (payload: unknown, alwaysOnboarding = false) => {
      if (redirecting.current) return;
      const suggestion = alwaysOnboarding ? null : suggestedEnterpriseOf(payload);
      if (suggestion) {
        applyEnterpriseState(suggestion);
        clearEnvironment();
      } else {
        clearSelectedEnterprise();
        clearEnvironment();
        setEnterprise(null);
      }
      redirecting.current = true;
      setRemoval({ target: removalTarget(pathRef.current, suggestion) });
    },
    [applyEnterpriseState, setEnterprise],
  );

  // Reports of the company the tab works in.
  const report = useCallback(
    (uuid: string, source: LastCompanySource) => {
      if (!shouldReport(uuid)) return Promise.resolve();
      return reportLastEnterprise(uuid, source).catch((failure: unknown) => {
        if (failureStatus(failure) === 403) loseCompany(failureBody(failure));
      });
    },
    [shouldReport, loseCompany],
  );
  const companyUuid = enterprise?.uuid ?? null;
  const onOnboarding = pathname.startsWith("/onboarding");
  useEffect(() => {
    if (!isAuthenticated || !companyUuid || isEnterpriseLoading || redirecting.current || onOnboarding) return;
    void report(companyUuid, "route").then(() => {
      if (redirecting.current || current.current?.uuid !== companyUuid) return;
      verifyLastEnterprise(companyUuid).catch((failure: unknown) => {
        if (failureStatus(failure) === 404) loseCompany(null, true);
      });
    });
  }, [isAuthenticated, companyUuid, isEnterpriseLoading, onOnboarding, report, loseCompany]);
  useEffect(() => {
    if (!isAuthenticated) return;
    const onVisible = () => {
      const uuid = current.current?.uuid;
      if (document.visibilityState === "visible" && uuid) void report(uuid, "visible");
    };
    const onPageHide = () => {
      const uuid = current.current?.uuid;
      if (!uuid || !shouldReport(uuid)) return;
      if (!sendLeavingReport(settings.apiBaseUrl, uuid, getStoredToken())) void reportLastEnterprise(uuid, "pagehide").catch(() => undefined);
    };
    document.addEventListener("visibilitychange", onVisible);
    window.addEventListener("pagehide", onPageHide);
    return () => {
      document.removeEventListener("visibilitychange", onVisible);
      window.removeEventListener("pagehide", onPageHide);
    };
  }, [isAuthenticated, report, shouldReport]);

  // Who is online in the company: on every company change and every reconnection.
  const companyId = enterprise?.id;
  useEffect(() => {
    // eslint-disable-next-line react-hooks/set-state-in-effect
    setOnlineUsers([]);
    if (companyId === undefined || !isAuthenticated) return;
    let active = true;
    const load = () => {
      getCompanyPresence(companyId)
        .then((members) => {
          if (!active) return;
          setOnlineUsers(members);
          dispatchWindowEvent("vorn:presence-snapshot", { members });
        })
        .catch(() => undefined);
    };
    load();
    pushClient.connection.bind("connected", load);
    return () => {
      active = false;
      pushClient.connection.unbind("connected", load);
    };
  }, [companyId, isAuthenticated]);

  // Push channels of the company, of the user in it and of the user.
  const userId = user?.id;
  const userRef = useRef(userId);
  useEffect(() => {
    userRef.current = userId;
  }, [userId]);
  const loseCompanyRef = useRef(loseCompany);
  useEffect(() => {
    loseCompanyRef.current = loseCompany;
  }, [loseCompany]);
  const [eventContext] = useState<CompanyEventContext>(() => ({
    queryClient,
    company: () => current.current,
    userId: () => userRef.current,
    dispatch: (name, detail) => dispatchWindowEvent(name, detail),
    loseCompany: (payload) => loseCompanyRef.current(payload),
    isLosingCompany: () => redirecting.current,
  }));
  const companyHandlers = useMemo(() => companyChannelHandlers(eventContext), [eventContext]);
  const companyUserHandlers = useMemo(() => companyUserChannelHandlers(eventContext), [eventContext]);
  const userHandlers = useMemo(() => userChannelHandlers(eventContext), [eventContext]);
  const bound = isAuthenticated ? companyId : undefined;
  useCompanyChannel(bound, companyHandlers);
  useCompanyUserChannel(bound, userId, companyUserHandlers);
  useUserChannel(bound === undefined ? undefined : userId, userHandlers);

  const understood = useCallback(() => {
    const target = removal?.target;
    setRemoval(null);
    if (target) navigate(target, { replace: true });
  }, [removal, navigate]);

  const value = useMemo<EnterpriseContextValue>(
    () => ({
      enterprise,
      isEnterpriseLoading,
      setEnterpriseLoading,
      isManualEnterpriseSwitching,
      setIsManualEnterpriseSwitching,
      beginManualEnterpriseSwitch,
      applyEnterpriseState,
      handleEnterpriseChange,
      refreshEnterprise,
      setEnterprise,
      updateEnterpriseContext,
      clearEnterprise,
      onlineUsers,
      switchSplash,
      triggerEnterpriseSwitchSplash,
    }),
    [
      enterprise,
      isEnterpriseLoading,
      isManualEnterpriseSwitching,
      beginManualEnterpriseSwitch,
      applyEnterpriseState,
      handleEnterpriseChange,
      refreshEnterprise,
      setEnterprise,
      updateEnterpriseContext,
      clearEnterprise,
      onlineUsers,
      switchSplash,
      triggerEnterpriseSwitchSplash,
    ],
  );

  return (
    <EnterpriseContext.Provider value={value}>
      {children}
      <AccessRemovedDialog open={removal !== null} onUnderstood={understood} />
    </EnterpriseContext.Provider>
  );
}
