import { Navigate, Outlet, useLocation } from "react-router";
import { useAuth } from "./auth-context";
import { loginRedirectFor } from "./login-redirect";

/** Signed-in routes: a signed-out visitor goes to the sign-in page. */
export function AuthGate() {
  const { isAuthenticated } = useAuth();
  const location = useLocation();
  if (!isAuthenticated) return <Navigate to={loginRedirectFor(location.pathname, location.search)} replace />;
  return <Outlet />;
}
