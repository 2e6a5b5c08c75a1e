import type { Feature } from "../core/boot/feature";
import { AuthProvider } from "./AuthProvider";
import { authRoutes } from "./routes";
export { AuthProvider } from "./AuthProvider";
export { AuthContext, useAuth } from "./auth-context";
export type { AuthContextValue } from "./auth-context";
export { AuthGate } from "./AuthGate";
export { EmailVerifiedGate } from "./EmailVerifiedGate";
export { loginRedirectFor } from "./login-redirect";
export { hasStoredSession } from "./session-store";
export { preloadLoginPage } from "./routes";
export { appPlatform } from "./platform";
export type { AppPlatform } from "./platform";
export {
  authService,
  loginWithPassword,
  fetchSessionUser,
  ensureUserSession,
  registerWithToken,
  requestPasswordReset,
  validateResetCode,
  changePasswordWithCode,
  fetchCompanyRole,
} from "./api/auth-api";
export type { GoogleExchange, PasswordCredentials } from "./api/auth-api";
export {
  rememberAuthReturn,
  takeAuthIntent,
  startGoogleSignIn,
  buildGoogleExchange,
} from "./google/google-auth";
export { GoogleSignInButton } from "./google/GoogleSignInButton";
export { GoogleMark } from "./google/GoogleMark";
export type { User, AuthSession, AuthRole, AuthPreferences, InvitedEnterprise } from "./types";
export { failureStatus, failureBody } from "./api/auth-api";
export { parseUser, parseAuthSession } from "./types";
export { getInviteDetails, postInviteAcceptance } from "./api/invite-calls";

export const authFeature: Feature = {
  name: "auth",
  routes: authRoutes,
  providers: [{ slot: "auth", provider: AuthProvider }],
};
export { authValueFor } from "./testing/auth-value";
