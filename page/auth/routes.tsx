import { Route } from "react-router";
import { lazyPage, preloadableModule, statePage } from "../core/routes/lazy-page";
import { RouteSpinner } from "../core/routes/RouteSpinner";
import type { FeatureRoutes } from "../core/routes/route-areas";

// The most shown page of all: the page's start waits for its module (preloaded beside the entry), so the
// first render draws the page itself rather than a spinner that React's reveal throttle then holds.
const loadLoginPage = preloadableModule(() => import("./login/LoginPage"));
const loginPage = statePage(loadLoginPage, <RouteSpinner />);

/** Settles once the sign-in page's module is in, or has failed (its route then reports it). */
export const preloadLoginPage = (): Promise<void> =>
  loadLoginPage().then(
    () => undefined,
    () => undefined,
  );
const authCallback = lazyPage(() => import("./google/AuthCallback"));
const signUpPage = lazyPage(() => import("./signup/SignUpPage"));
const inviteSignUpPage = lazyPage(() => import("./signup/InviteSignUpPage"));
const verifyEmailPage = lazyPage(() => import("./verification/VerifyEmailPage"));
const emailVerifiedPage = lazyPage(() => import("./verification/EmailVerifiedPage"));
const forgotPasswordPage = lazyPage(() => import("./recovery/ForgotPasswordPage"));
const resetPasswordPage = lazyPage(() => import("./recovery/ResetPasswordPage"));
const recoverAccountPage = lazyPage(() => import("./recovery/RecoverAccountPage"));

export const authRoutes: FeatureRoutes = {
  public: () => (
    <>
      <Route path="/login" element={loginPage} />
      <Route path="/login/:enterprise_uuid" element={loginPage} />
      <Route path="/recover-account/:uuid/:token" element={recoverAccountPage} />
      <Route path="/sign-up" element={signUpPage} />
      <Route path="/sign-up/invite/:uuid" element={inviteSignUpPage} />
      <Route path="/forgot-password" element={forgotPasswordPage} />
      <Route path="/reset-password" element={resetPasswordPage} />
      <Route path="/email-verified" element={emailVerifiedPage} />
      <Route path="/auth/callback" element={authCallback} />
    </>
  ),
  "signed-in": () => <Route path="/verify-email" element={verifyEmailPage} />,
};
