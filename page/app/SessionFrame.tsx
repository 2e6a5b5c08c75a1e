import { Suspense } from "react";
import { useLocation } from "react-router";
import { useAuth } from "../auth";
import { lazyNamed, lazyPart } from "../core/boot/lazy-named";
import { inSignInFrame, SignInFrame } from "./SignInFrame";

// The signed-in application (its providers, the push connection, the local
// database, every feature) loads only once a session exists or an address
// outside the sign-in pages is asked for.
const loadSignedInApp = () => import("./SignedInApp");
const SignedInApp = lazyNamed(loadSignedInApp, "SignedInApp");
// The splash and its animation load beside the application, not with the sign-in page.
const SplashScreen = lazyPart(() => import("../core/boot/SplashScreen"), "SplashScreen");

/**
 * Settles once what the first render at `pathname` draws has loaded: at once
 * on a sign-in page, after the application's modules otherwise. Rendering
 * after it spares a start with a session the splash's round before the
 * application (and the pause the renderer keeps after every fallback).
 */
export function firstScreenLoaded(pathname: string, signedIn: boolean): Promise<unknown> {
  return inSignInFrame(pathname, signedIn) ? Promise.resolve() : loadSignedInApp();
}

/** The sign-in pages in their light frame; the application for every other address. */
export function SessionFrame() {
  const { isAuthenticated } = useAuth();
  const location = useLocation();
  if (inSignInFrame(location, isAuthenticated)) return <SignInFrame />;
  return (
    <Suspense fallback={<SplashScreen />}>
      <SignedInApp />
    </Suspense>
  );
}
