import { useQueryClient } from "@tanstack/react-query";
import { useCallback, useEffect, useMemo, useState, type ReactNode } from "react";
import { adminApiClient } from "./admin-api-client";
import { createAdminAuthApi, loginErrorOf, type AdminCredentials, type AdminUser } from "./admin-auth-api";
import { AdminAuthContext, type AdminAuthContextValue } from "./admin-auth-context";
import { removeAdminQueries } from "./admin-cache";
import { adminTokenStore, isAdminSessionExpired } from "./admin-token-store";
import { oncePerWindow } from "./once-per-window";

const adminAuthApi = createAdminAuthApi(adminApiClient);
/** A burst of refused calls ends the session once. */
const UNAUTHORIZED_WINDOW_MS = 1_000;

/** The staff session, apart from the person's: its token store, its check at start, sign-in and sign-out. */
export function AdminAuthProvider({ children }: { children: ReactNode }) {
  const queryClient = useQueryClient();
  const [user, setUser] = useState<AdminUser | null>(null);
  const [isLoading, setLoading] = useState(true);
  const [endedByLogout, setEndedByLogout] = useState(false);

  const clear = useCallback(() => {
    adminTokenStore.clear();
    setUser(null);
    removeAdminQueries(queryClient);
  }, [queryClient]);

  useEffect(() => {
    adminApiClient.setOnUnauthorized(oncePerWindow(clear, UNAUTHORIZED_WINDOW_MS));
    return () => adminApiClient.setOnUnauthorized(() => {});
  }, [clear]);

  const refresh = useCallback(async () => {
    try {
      if (!adminTokenStore.token() || isAdminSessionExpired(adminTokenStore.expiresAt())) {
        clear();
        return;
      }
      try {
        setUser((await adminAuthApi.me()).user);
      } catch {
        clear();
      }
    } finally {
      setLoading(false);
    }
  }, [clear]);

  useEffect(() => {
    void refresh();
  }, [refresh]);

  const login = useCallback(
    async (credentials: AdminCredentials) => {
      try {
        const answer = await adminAuthApi.login(credentials);
        adminTokenStore.save(answer.token, answer.expires_at);
        setEndedByLogout(false);
        setUser(answer.user);
      } catch (failure) {
        clear();
        throw loginErrorOf(failure);
      }
    },
    [clear],
  );

  const logout = useCallback(async () => {
    if (adminTokenStore.token()) {
      try {
        await adminAuthApi.logout();
      } catch {
        // The session ends here all the same.
      }
    }
    setEndedByLogout(true);
    clear();
  }, [clear]);

  const value = useMemo<AdminAuthContextValue>(
    () => ({ user, isAuthenticated: user !== null, isLoading, endedByLogout, login, logout, refresh }),
    [user, isLoading, endedByLogout, login, logout, refresh],
  );
  return <AdminAuthContext.Provider value={value}>{children}</AdminAuthContext.Provider>;
}
