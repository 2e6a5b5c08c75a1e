import { Suspense, type ReactNode } from "react";
import { Navigate, Route, Routes } from "react-router";
import { AuthGate, EmailVerifiedGate } from "../../auth";
import { CompanyRouteLoader, SettingsGuard, companySettingsLayout, manageEnterprisesLayout, useEnterpriseContext, useEnterpriseRole } from "../../companies";
import { InviteParamAcceptance } from "../../invitations";
import { sidebarLayout } from "../../layout";
import { OnboardingGate } from "../../onboarding";
import { lazyPage } from "../../core/routes/lazy-page";
import type { RouteArea, RouteContext } from "../../core/routes/route-areas";
import { RouteSpinner } from "../../core/routes/RouteSpinner";
import { features } from "../feature-list";
import { NotFound } from "./NotFound";

const openPage = lazyPage(() => import("./OpenPage"));
const homeLoadScreen = lazyPage(() => import("./HomeLoadScreen"));

/** Every feature's routes of one area, in the order of the feature list. */
function area(name: RouteArea, context: RouteContext): ReactNode {
  return features.map((feature) => {
    const list = feature.routes?.[name];
    return list ? <Route key={`${feature.name}:${name}`}>{list(context)}</Route> : null;
  });
}

/** Every address the page answers, behind its gates, each page loaded on its first visit. */
export function AppRoutes() {
  const { enterprise } = useEnterpriseContext();
  const { isOwner, role } = useEnterpriseRole(enterprise ? String(enterprise.id) : undefined);
  const context: RouteContext = { isOwner, roleKnown: role !== undefined };

  return (
    <Suspense fallback={<RouteSpinner />}>
      <Routes>
        {area("staff", context)}

        {/* The desktop window opens the embedded page at its file name. */}
        <Route path="/index.html" element={<Navigate to="/" replace />} />
        <Route path="/open" element={openPage} />
        {area("public", context)}

        <Route element={<AuthGate />}>
          <Route element={<InviteParamAcceptance />}>
            {area("signed-in", context)}

            <Route element={<EmailVerifiedGate />}>
              <Route element={<OnboardingGate />}>
                <Route path="/" element={homeLoadScreen} />
                <Route path="/c" element={homeLoadScreen} />
                {area("workspace", context)}

                <Route element={manageEnterprisesLayout}>{area("manage", context)}</Route>

                <Route element={sidebarLayout}>
                  <Route path="/c/:enterprise_id" element={<CompanyRouteLoader />}>
                    {area("company", context)}

                    <Route element={<SettingsGuard />}>
                      {area("company-settings", context)}
                      <Route path="settings" element={companySettingsLayout}>
                        {area("settings-tabs", context)}
                      </Route>
                    </Route>
                  </Route>
                </Route>
              </Route>
            </Route>
          </Route>
        </Route>

        <Route path="*" element={<NotFound />} />
      </Routes>
    </Suspense>
  );
}
