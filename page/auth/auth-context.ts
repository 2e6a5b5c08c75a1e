import { createContext, useContext } from "react";
import type { GoogleExchange } from "./api/auth-api";
import type { AuthRole, AuthSession, User } from "./types";

export interface AuthContextValue {
  user: User | null;
  token: string | null;
  userSession: number | null;
  role: AuthRole | null;
  permissions: unknown[];
  isAuthenticated: boolean;
  notifEscalationEnabled: boolean;
  /** True on success, false on an ordinary failure; throws the body when it asks for recovery or Google. */
  loginUser: (email: string, password: string, invite?: string) => Promise<boolean>;
  loginUserWithToken: (code: string) => Promise<void>;
  loginUserWithGoogle: (payload: GoogleExchange) => Promise<void>;
  applyAuthSession: (session: AuthSession) => void;
  /** Signs out on purpose, then shows `destination` (the sign-in page by default). */
  logoutContext: (destination?: string) => void;
  updateUserContext: (user: User) => void;
  refreshCurrentUser: () => Promise<User | null>;
}

export const AuthContext = createContext<AuthContextValue | null>(null);

export function useAuth(): AuthContextValue {
  const value = useContext(AuthContext);
  if (!value) throw new Error("useAuth must be used within an AuthProvider");
  return value;
}
