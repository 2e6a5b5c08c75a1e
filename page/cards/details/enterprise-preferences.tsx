// The user's layout of task details per page family in the current company,
// read when the company in the address changes and written whole.
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { useLocation } from "react-router";
import { apiClient } from "../../core/api";
import { routeScope, type TaskOpenMode } from "../../environments";
import { layoutStyleKeyForPath } from "./task-paths";

export type EnterprisePreferences = Record<string, { card_painel_size: TaskOpenMode }>;

const MODES = new Set<unknown>(["sidebar", "modal", "full"]);

/** The service's object in the page's form; a family may arrive as the bare mode. */
export function parsePreferences(body: unknown): EnterprisePreferences {
  const root = body !== null && typeof body === "object" ? ((body as { data?: unknown }).data ?? body) : {};
  const out: EnterprisePreferences = {};
  if (root === null || typeof root !== "object" || Array.isArray(root)) return out;
  for (const [family, value] of Object.entries(root as Record<string, unknown>)) {
    const mode = value !== null && typeof value === "object" ? (value as { card_painel_size?: unknown }).card_painel_size : value;
    if (MODES.has(mode)) out[family] = { card_painel_size: mode as TaskOpenMode };
  }
  return out;
}

export interface EnterprisePreferencesValue {
  preferences: EnterprisePreferences;
  /** The current company's preferences have been read (or could not be). */
  isLoaded: boolean;
  getLayoutForPath: (path: string) => TaskOpenMode;
  updateLayout: (family: string, mode: TaskOpenMode) => Promise<void>;
  mergePreferences: (partial: EnterprisePreferences) => void;
}

const PreferencesContext = createContext<EnterprisePreferencesValue | null>(null);

export function useEnterprisePreferences(): EnterprisePreferencesValue {
  const value = useContext(PreferencesContext);
  if (!value) throw new Error("useEnterprisePreferences must be used within EnterprisePreferencesProvider");
  return value;
}

export interface PreferencesApi {
  read: () => Promise<unknown>;
  write: (preferences: EnterprisePreferences) => Promise<unknown>;
}

const serviceApi: PreferencesApi = {
  read: async () => (await apiClient.get("/enterprise/preferences")).data,
  write: (preferences) => apiClient.put("/enterprise/preferences", preferences),
};

export function EnterprisePreferencesProvider({ children, api = serviceApi }: { children: ReactNode; api?: PreferencesApi }) {
  const { pathname } = useLocation();
  const companyUuid = routeScope(pathname).companyUuid;
  const [preferences, setPreferences] = useState<EnterprisePreferences>({});
  const [loadedFor, setLoadedFor] = useState<string | null>(null);
  const current = useRef(preferences);
  const commit = useCallback((next: EnterprisePreferences) => {
    current.current = next;
    setPreferences(next);
  }, []);

  useEffect(() => {
    if (!companyUuid) return;
    let live = true;
    api
      .read()
      .then((body) => {
        if (live) commit(parsePreferences(body));
      })
      // the preferences before stay
      .catch(() => undefined)
      .finally(() => {
        if (live) setLoadedFor(companyUuid);
      });
    return () => {
      live = false;
    };
  }, [companyUuid, api, commit]);

  const getLayoutForPath = useCallback(
    (path: string) => preferences[layoutStyleKeyForPath(path)]?.card_painel_size ?? "sidebar",
    [preferences],
  );

  const updateLayout = useCallback(
    async (family: string, mode: TaskOpenMode) => {
      const before = current.current;
      const next = { ...before, [family]: { card_painel_size: mode } };
      commit(next);
      try {
        await api.write(next);
      } catch {
        if (current.current === next) commit(before);
      }
    },
    [api, commit],
  );

  const mergePreferences = useCallback((partial: EnterprisePreferences) => commit({ ...current.current, ...partial }), [commit]);

  const isLoaded = companyUuid === null || loadedFor === companyUuid;
  const value = useMemo(
    () => ({ preferences, isLoaded, getLayoutForPath, updateLayout, mergePreferences }),
    [preferences, isLoaded, getLayoutForPath, updateLayout, mergePreferences],
  );
  return <PreferencesContext.Provider value={value}>{children}</PreferencesContext.Provider>;
}
