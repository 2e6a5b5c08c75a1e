import { useEffect } from "react";
import { useFramePushBindings } from "./frame-push-bindings";
import { ThemeProvider, ForceLightRule, useThemeQuery } from "../core/theme";
import { useAuth } from "../auth";
import { useEnterpriseContext } from "../companies";
import { TooltipProvider } from "../core/ui/tooltip";
import { TitleBarColorSync } from "../desktop-bridge";
import { EnterpriseSwitchSplash } from "../companies";
import { AppRoutes } from "./routes/AppRoutes";
import { reportSupportCompany } from "../support-widget";

function FrameBindings() {
  useFramePushBindings();
  return null;
}

// The service's theme is applied through next-themes, so it is read below the
// theme provider; above it `setTheme` would do nothing.
function ServiceTheme() {
  const { isAuthenticated } = useAuth();
  const { enterprise } = useEnterpriseContext();
  useThemeQuery(isAuthenticated && enterprise?.id !== undefined);
  return null;
}

/** Tells the root frame's support chat the tab's company and the user's role there. */
function SupportCompanyReport() {
  const { enterprise } = useEnterpriseContext();
  const name = enterprise?.name ?? null;
  const role = typeof enterprise?.role === "string" ? enterprise.role : null;
  useEffect(() => reportSupportCompany(name ? { name, role } : null), [name, role]);
  useEffect(() => () => reportSupportCompany(null), []);
  return null;
}

/** The application frame around the routes. */
export function AppShell() {
  return (
    <div data-slot="app-shell" className="flex h-dvh flex-col overflow-hidden bg-background">
      <ThemeProvider>
        <ForceLightRule />
        <ServiceTheme />
        <TitleBarColorSync />
        <FrameBindings />
        <SupportCompanyReport />
        <TooltipProvider delayDuration={200}>
          <div className="flex min-h-0 flex-1 flex-col overflow-y-auto">
            <AppRoutes />
          </div>
          <EnterpriseSwitchSplash />
        </TooltipProvider>
      </ThemeProvider>
    </div>
  );
}
