import { Suspense } from "react";
import { matchRoutes, useLocation } from "react-router";
import { useAuth } from "../auth";
import { lazyNamed } from "../core/boot/lazy-named";
import { SplashScreen } from "../core/boot/SplashScreen";
import { SignInFrame, signInRoutes } from "./SignInFrame";

// The signed-in application (its providers, the push connection, the local
// database, every feature) loads only once a session exists or an address
// outside the sign-in pages is asked for.
const SignedInApp = lazyNamed(() => import("./SignedInApp"), "SignedInApp");

/** The sign-in pages in their light frame while signed out; the application otherwise. */
export function SessionFrame() {
  const { isAuthenticated } = useAuth();
  const location = useLocation();
  if (!isAuthenticated && matchRoutes(signInRoutes, location) !== null) return <SignInFrame />;
  return (
    <Suspense fallback={<SplashScreen />}>
      <SignedInApp />
    </Suspense>
  );
}
