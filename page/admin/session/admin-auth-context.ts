import { createContext, useContext } from "react";
import type { AdminCredentials, AdminUser } from "./admin-auth-api";

export interface AdminAuthContextValue {
  user: AdminUser | null;
  isAuthenticated: boolean;
  isLoading: boolean;
  /** the session was ended by `logout`: the guard then sends to the sign-in without an origin */
  endedByLogout: boolean;
  login(credentials: AdminCredentials): Promise<void>;
  logout(): Promise<void>;
  refresh(): Promise<void>;
}

export const AdminAuthContext = createContext<AdminAuthContextValue | null>(null);

export function useAdminAuth(): AdminAuthContextValue {
  const value = useContext(AdminAuthContext);
  if (!value) throw new Error("useAdminAuth deve ser usado dentro de AdminAuthProvider");
  return value;
}
