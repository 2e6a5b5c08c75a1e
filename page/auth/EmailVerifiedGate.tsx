import { Navigate, Outlet } from "react-router";
import { useAuth } from "./auth-context";

/** A signed-in user whose e-mail is not verified yet goes to the verification page. */
export function EmailVerifiedGate() {
  const { user } = useAuth();
  if (user && !user.email_verified_at) return <Navigate to="/verify-email" replace />;
  return <Outlet />;
}
