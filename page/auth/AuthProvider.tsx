import { startTransition, useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { useNavigate } from "react-router";
import { apiClient } from "../core/api";
import { lazyPart } from "../core/boot/lazy-named";
import { closeLocalSession, localSessionUser, openLocalSession } from "../core/db/session";
import { clearPausedMainFilters } from "../core/filters";
import { authService, ensureUserSession, failureBody, failureStatus, fetchSessionUser, loginWithPassword, type GoogleExchange } from "./api/auth-api";
import { AuthContext, type AuthContextValue } from "./auth-context";
import {
  forgetStoredSession,
  readStoredRole,
  readStoredToken,
  readStoredUser,
  readStoredUserSessionId,
  storePreferences,
  storeSession,
  storeUser,
  storeUserSessionId,
} from "./session-store";
import type { AuthRole, AuthSession, User } from "./types";

const INVITATIONS_PATH = "/manage-enterprises?tab=convites";

// The local database and the query cache load with the signed-in application,
// not with the sign-in page: the session reaches them only when it starts or ends.
const localData = () => import("./local-data");
const SignOutConfirm = lazyPart(() => import("./SignOutConfirm"), "SignOutConfirm");
// So are the grid's views (its index brings the data grid and the filter
// controls): a sign-in lifts their paused filters once the grid is in, and a
// view already showing hears it.

interface SessionState {
  user: User | null;
  token: string | null;
  userSession: number | null;
  role: AuthRole | null;
  permissions: unknown[];
  isAuthenticated: boolean;
  notifEscalationEnabled: boolean;
}

function initialState(): SessionState {
  const user = readStoredUser();
  const token = readStoredToken();
  // the local data's owner is known before any writer runs
  if (user !== null && token !== null) openLocalSession(user.id);
  else closeLocalSession();
  return {
    user,
    token,
    userSession: readStoredUserSessionId(),
    role: readStoredRole(),
    permissions: [],
    isAuthenticated: user !== null && token !== null,
    notifEscalationEnabled: false,
  };
}

const SIGNED_OUT: SessionState = {
  user: null,
  token: null,
  userSession: null,
  role: null,
  permissions: [],
  isAuthenticated: false,
  notifEscalationEnabled: false,
};

/** A session the service refused, or one it could not be asked about. */
type Refresh = { kind: "ended" } | { kind: "fresh"; answer: Partial<Awaited<ReturnType<typeof fetchSessionUser>>> & { user: User } };

async function askForSessionUser(): Promise<Refresh> {
  const stored = readStoredUser();
  if (!readStoredToken() || !stored) return { kind: "ended" };
  try {
    return { kind: "fresh", answer: await fetchSessionUser() };
  } catch (failure) {
    const status = failureStatus(failure);
    if (status === 401 || status === 403) return { kind: "ended" };
    // The service could not answer: the stored user goes on, applied like an answer without extras.
    return { kind: "fresh", answer: { user: stored } };
  }
}

export function AuthProvider({ children }: { children: ReactNode }) {
  const navigate = useNavigate();
  const [state, setState] = useState<SessionState>(initialState);
  const refreshing = useRef<Promise<User | null> | null>(null);
  // Moves on whenever a session starts or ends, so an answer about an earlier one is dropped.
  const sessionEpoch = useRef(0);

  const [unsentToConfirm, setUnsentToConfirm] = useState<{ unsent: number; destination?: string } | null>(null);
  // The question's module loads the first time it is asked, and stays mounted so closing still animates.
  const [confirmMounted, setConfirmMounted] = useState(false);
  if (unsentToConfirm !== null && !confirmMounted) setConfirmMounted(true);

  /**
   * Ends the session. The local writers stop first (a write landing after the
   * clear writes nothing), then the tables are emptied. An expired session
   * keeps its user's unsent changes for that user's next sign-in.
   */
  const endSession = useCallback(
    (expired: boolean, destination: string = "/login") => {
      const user = localSessionUser();
      // a second refusal of an already ended session must not drop what the first one kept
      if (expired && user === null) return;
      const keepUnsentOf = expired && typeof user === "string" ? user : null;
      // Signing out on purpose also ends the token on the service, so a copy of it elsewhere stops working.
      const token = expired ? null : readStoredToken();
      if (token) void authService.logout(token).catch(() => undefined);
      forgetStoredSession();
      closeLocalSession();
      sessionEpoch.current += 1;
      refreshing.current = null;
      // One render for both, so the sign-in gate never sees the old address without a session.
      startTransition(() => {
        setState(SIGNED_OUT);
        navigate(destination, { replace: true });
      });
      setTimeout(() => {
        void localData().then(({ clearSessionData }) => clearSessionData(keepUnsentOf));
      }, 0);
    },
    [navigate],
  );

  const expireSession = useCallback(() => endSession(true), [endSession]);

  /**
   * Signing out on purpose ("Sair da conta"): asks first when unsent changes
   * would be lost, then lands on `destination` (the sign-in page by default).
   */
  const logoutContext = useCallback((destination?: string) => {
    const user = localSessionUser();
    if (typeof user !== "string") {
      endSession(false, destination);
      return;
    }
    void localData().then(async ({ countUnsentActions }) => {
      const unsent = await countUnsentActions(user);
      if (unsent > 0) setUnsentToConfirm({ unsent, destination });
      else endSession(false, destination);
    });
  }, [endSession]);

  const applyAuthSession = useCallback((session: AuthSession) => {
    sessionEpoch.current += 1;
    setState((previous) => ({
      ...previous,
      user: session.user,
      token: session.token,
      role: session.role,
      permissions: session.permissions,
      isAuthenticated: true,
      userSession: session.user_session?.id ?? null,
    }));
    clearPausedMainFilters();
    storeSession(session);
    openLocalSession(session.user.id);
    void localData().then(({ discardOtherUsersData }) => discardOtherUsersData(String(session.user.id)));
  }, []);

  const updateUserContext = useCallback((user: User) => {
    setState((previous) => ({ ...previous, user }));
    storeUser(user);
  }, []);

  const refreshCurrentUser = useCallback((): Promise<User | null> => {
    if (refreshing.current) return refreshing.current;
    const epoch = sessionEpoch.current;
    const run = (async (): Promise<User | null> => {
      try {
        const outcome = await askForSessionUser();
        // The session ended (or another began) while the service answered: the answer is about a session gone.
        if (epoch !== sessionEpoch.current) return null;
        if (outcome.kind === "ended") {
          expireSession();
          return null;
        }
        const { user, presence, features, preferences } = outcome.answer;
        const merged: User = {
          ...user,
          status: presence?.status ?? user.status,
          away_type: presence?.away_type ?? user.away_type ?? null,
          dnd: presence?.dnd ?? user.dnd ?? false,
        };
        setState((previous) => ({
          ...previous,
          user: merged,
          isAuthenticated: true,
          notifEscalationEnabled: features ? features.notif_escalation_enabled === true : previous.notifEscalationEnabled,
        }));
        storeUser(merged);
        if (preferences) storePreferences(preferences);
        return merged;
      } catch {
        if (epoch === sessionEpoch.current) expireSession();
        return null;
      }
    })();
    refreshing.current = run;
    void run.finally(() => {
      if (refreshing.current === run) refreshing.current = null;
    });
    return run;
  }, [expireSession]);

  const acceptedInvitation = useCallback(
    (session: AuthSession) => {
      if (session.invite_accepted && session.invited_enterprise?.uuid) navigate(INVITATIONS_PATH);
    },
    [navigate],
  );

  const loginUser = useCallback(
    async (email: string, password: string, invite?: string): Promise<boolean> => {
      let session: AuthSession;
      try {
        session = await loginWithPassword({ email, password, invite });
      } catch (failure) {
        const body = failureBody(failure);
        if (body && (body.can_recover === true || body.code === "social_login_required")) throw body;
        // Too many attempts: the page shows the service's own text instead of "wrong password".
        if (body && failureStatus(failure) === 429) throw { ...body, rate_limited: true };
        return false;
      }
      applyAuthSession(session);
      acceptedInvitation(session);
      return true;
    },
    [applyAuthSession, acceptedInvitation],
  );

  const loginUserWithToken = useCallback(
    async (code: string) => {
      applyAuthSession(await authService.exchangeCode(code));
    },
    [applyAuthSession],
  );

  const loginUserWithGoogle = useCallback(
    async (payload: GoogleExchange) => {
      const session = await authService.loginWithGoogle(payload);
      applyAuthSession(session);
      acceptedInvitation(session);
    },
    [applyAuthSession, acceptedInvitation],
  );

  // Start: confirm a stored session with the service, once. A stored user that
  // does not parse already starts signed out (initialState).
  const started = useRef(false);
  useEffect(() => {
    if (started.current) return;
    started.current = true;
    if (readStoredUser() && readStoredToken()) {
      void refreshCurrentUser();
      if (readStoredUserSessionId() === null) {
        void ensureUserSession().then((id) => {
          if (id === null) return;
          storeUserSessionId(id);
          setState((previous) => ({ ...previous, userSession: id }));
        });
      }
    }
  }, [refreshCurrentUser]);

  useEffect(() => {
    apiClient.setLogoutHandler(expireSession);
  }, [expireSession]);

  // Loaded while a session lasts, so that its end empties the storage and the tables without waiting for a download.
  useEffect(() => {
    if (state.isAuthenticated) void localData();
  }, [state.isAuthenticated]);

  const value = useMemo<AuthContextValue>(
    () => ({
      ...state,
      loginUser,
      loginUserWithToken,
      loginUserWithGoogle,
      applyAuthSession,
      logoutContext,
      updateUserContext,
      refreshCurrentUser,
    }),
    [state, loginUser, loginUserWithToken, loginUserWithGoogle, applyAuthSession, logoutContext, updateUserContext, refreshCurrentUser],
  );

  return (
    <AuthContext.Provider value={value}>
      {children}
      {confirmMounted && (
        <SignOutConfirm
          unsent={unsentToConfirm?.unsent ?? null}
          onCancel={() => setUnsentToConfirm(null)}
          onConfirm={() => {
            const destination = unsentToConfirm?.destination;
            setUnsentToConfirm(null);
            endSession(false, destination);
          }}
        />
      )}
    </AuthContext.Provider>
  );
}
