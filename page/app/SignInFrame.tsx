import { Suspense } from "react";
import { createRoutesFromElements, matchRoutes, Navigate, Route, useRoutes, type Location } from "react-router";
import { AuthGate, authFeature } from "../auth";
import { ForceLightRule } from "../core/theme/ForceLightRule";
import { ThemeProvider } from "../core/theme/ThemeProvider";
import { RouteSpinner } from "../core/routes/RouteSpinner";
import { TitleBarColorSync } from "../desktop-bridge";

/** The sign-in feature's public pages: shown in this frame signed in or not, as they finish a sign-in themselves. */
const accountPages = createRoutesFromElements(<>{authFeature.routes?.public?.({ isOwner: false, roleKnown: false })}</>);

/** The start addresses, which send a signed-out visitor to the sign-in page as the application's gate would. */
const startAddresses = createRoutesFromElements(
  <>
    <Route path="/index.html" element={<Navigate to="/" replace />} />
    <Route element={<AuthGate />}>
      <Route path="/" element={null} />
    </Route>
  </>,
);

const signInRoutes = [...accountPages, ...startAddresses];

/**
 * Whether the address is drawn by the sign-in frame rather than the
 * application. A sign-in page keeps its frame until it moves on by itself, so
 * it is not drawn a second time inside the application as the session starts.
 */
export function inSignInFrame(location: Partial<Location> | string, signedIn: boolean): boolean {
  return matchRoutes(accountPages, location) !== null || (!signedIn && matchRoutes(startAddresses, location) !== null);
}

/** The sign-in frame: the application frame's theme and layout around the sign-in pages only. */
export function SignInFrame() {
  const page = useRoutes(signInRoutes);
  return (
    <div data-slot="app-shell" className="flex h-dvh flex-col overflow-hidden bg-background">
      <ThemeProvider>
        <ForceLightRule />
        <TitleBarColorSync />
        <div className="flex min-h-0 flex-1 flex-col overflow-y-auto">
          <Suspense fallback={<RouteSpinner />}>{page}</Suspense>
        </div>
      </ThemeProvider>
    </div>
  );
}
