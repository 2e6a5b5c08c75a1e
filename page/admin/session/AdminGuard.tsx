import { Loader2 } from "lucide-react";
import { Navigate, Outlet, useLocation } from "react-router";
import { useAdminAuth } from "./admin-auth-context";

/** The back office's gate: its pages with a staff session, else the staff sign-in with the address asked for. */
export function AdminGuard() {
  const { isLoading, isAuthenticated } = useAdminAuth();
  const { pathname, search } = useLocation();
  if (isLoading) {
    return (
      <div data-slot="admin-guard-loading" className="flex h-dvh items-center justify-center">
        <Loader2 className="size-6 animate-spin text-muted-foreground" aria-label="Carregando" />
      </div>
    );
  }
  if (!isAuthenticated) return <Navigate to="/admin/login" replace state={{ from: `${pathname}${search}` }} />;
  return <Outlet />;
}
