import type { AuthContextValue } from "../auth-context";
import type { User } from "../types";

/** A fixed session context for tests: the user given (signed out when null) and operations that do nothing. */
export function authValueFor(user: User | null): AuthContextValue {
  const noop = () => undefined;
  return {
    user,
    token: user ? "token" : null,
    userSession: null,
    role: null,
    permissions: [],
    isAuthenticated: user !== null,
    notifEscalationEnabled: false,
    loginUser: async () => false,
    loginUserWithToken: async () => undefined,
    loginUserWithGoogle: async () => undefined,
    applyAuthSession: noop,
    logoutContext: noop,
    updateUserContext: noop,
    refreshCurrentUser: async () => user,
  };
}
