import { useEffect, useState, type ComponentType } from "react";
import { useLocation } from "react-router";
import { preloadLoginPage, useAuth } from "../auth";
import { markFirstScreenShown } from "../core/boot/first-screen";
import { firstScreenModules } from "../core/routes/first-screen-modules";
import { SplashScreen } from "../core/boot/SplashScreen";
import { loadDefaultLanguageFile } from "../core/translations";
import { inSignInFrame, SignInFrame } from "./SignInFrame";

// The signed-in application (its providers, the push connection, the local
// database, every feature) loads only once a session exists or an address
// outside the sign-in pages is asked for.
let appLoad: Promise<ComponentType> | null = null;
let loadedApp: ComponentType | null = null;

function loadSignedInApp(): Promise<ComponentType> {
  // The application's screens read the whole default-language file from their first render; the modules its
  // first screen draws are asked for as its own modules run, and are waited for too.
  appLoad ??= Promise.all([import("./SignedInApp"), loadDefaultLanguageFile()])
    .then(([module]) => firstScreenModules().then(() => module))
    .then((module) => {
      loadedApp = module.SignedInApp;
      return module.SignedInApp;
    });
  return appLoad;
}

/**
 * Starts the application's load as the page starts, when the address is one
 * the application draws; settles once it is in or has failed (the frame
 * reports a failure when it asks for the application). On the sign-in frame's
 * addresses, settles once the sign-in page's module is in.
 */
export function preloadSignedInApp(address: string, signedIn: boolean): Promise<void> {
  if (inSignInFrame(address, signedIn)) return preloadLoginPage();
  return loadSignedInApp().then(
    () => undefined,
    () => undefined,
  );
}

type Loading = { App: ComponentType } | { failure: unknown } | null;

/**
 * The splash until the application's modules are in, then the application.
 * Swapped by state rather than behind a suspense boundary: the renderer holds
 * back content revealed after a fallback, and the application's own screens
 * would pay that pause a second time.
 */
function SignedInAppWhenLoaded() {
  const [loading, setLoading] = useState<Loading>(() => (loadedApp ? { App: loadedApp } : null));
  useEffect(() => {
    if (loadedApp) return;
    let current = true;
    loadSignedInApp().then(
      (App) => {
        if (current) setLoading({ App });
      },
      (failure: unknown) => {
        if (current) setLoading({ failure });
      },
    );
    return () => {
      current = false;
    };
  }, []);
  if (loading === null) return <SplashScreen />;
  // a module that could not load is reported by the page's failure boundary
  if ("failure" in loading) throw loading.failure;
  return (
    <>
      <loading.App />
      <FirstScreenShown />
    </>
  );
}

/** Tells that the first screen is up, once the screen beside it has rendered. */
function FirstScreenShown() {
  useEffect(markFirstScreenShown, []);
  return null;
}

/** The sign-in pages in their light frame; the application for every other address. */
export function SessionFrame() {
  const { isAuthenticated } = useAuth();
  const location = useLocation();
  if (inSignInFrame(location, isAuthenticated))
    return (
      <>
        <SignInFrame />
        <FirstScreenShown />
      </>
    );
  return <SignedInAppWhenLoaded />;
}
