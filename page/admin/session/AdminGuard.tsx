import { Loader2 } from "lucide-react";
import { Navigate, Outlet, useLocation } from "react-router";
import { useAdminAuth } from "./admin-auth-context";

/** The back office's gate: its pages with a staff session, else the staff sign-in with the address asked for. */
export function AdminGuard() {
  const { isLoading, isAuthenticated, endedByLogout } = useAdminAuth();
  const { pathname, search } = useLocation();
  if (isLoading) {
    return (
      <div data-slot="admin-guard-loading" className="flex h-dvh items-center justify-center">
        <Loader2 className="size-6 animate-spin text-muted-foreground" aria-label="Carregando" />
      </div>
    );
  }
  // after "Sair" the next sign-in starts afresh, not where the staff member left
  if (!isAuthenticated) return <Navigate to="/admin/login" replace state={endedByLogout ? undefined : { from: `${pathname}${search}` }} />;
  return <Outlet />;
}
