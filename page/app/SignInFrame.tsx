import { Suspense } from "react";
import { createRoutesFromElements, Navigate, Route, useRoutes } from "react-router";
import { AuthGate, authFeature } from "../auth";
import { ForceLightRule } from "../core/theme/ForceLightRule";
import { ThemeProvider } from "../core/theme/ThemeProvider";
import { RouteSpinner } from "../core/routes/RouteSpinner";
import { TitleBarColorSync } from "../desktop-bridge";

/**
 * The addresses a signed-out visitor sees without the application: the
 * sign-in feature's public pages, and the start addresses, which send to the
 * sign-in page as the application's gate would.
 */
export const signInRoutes = createRoutesFromElements(
  <>
    {authFeature.routes?.public?.({ isOwner: false, roleKnown: false })}
    <Route path="/index.html" element={<Navigate to="/" replace />} />
    <Route element={<AuthGate />}>
      <Route path="/" element={null} />
    </Route>
  </>,
);

/** The signed-out frame: the application frame's theme and layout around the sign-in pages only. */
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
