import { Route } from "react-router";
import { lazyPage } from "../core/routes/lazy-page";
import type { FeatureRoutes } from "../core/routes/route-areas";

const onboardingLayout = lazyPage(() => import("./OnboardingLayout"));
const welcomeStep = lazyPage(() => import("./steps/WelcomeStep"));
const usageTypeStep = lazyPage(() => import("./steps/UsageTypeStep"));
const enterpriseStep = lazyPage(() => import("./steps/EnterpriseStep"));
const inviteStep = lazyPage(() => import("./steps/InviteStep"));
const environmentStep = lazyPage(() => import("./steps/EnvironmentStep"));
const tipsStep = lazyPage(() => import("./steps/TipsStep"));

// "/onboarding" has no index route: the layout moves to the current step.
export const onboardingRoutes: FeatureRoutes = {
  "signed-in": () => (
    <Route path="/onboarding" element={onboardingLayout}>
      <Route path="welcome" element={welcomeStep} />
      <Route path="usage-type" element={usageTypeStep} />
      <Route path="enterprise" element={enterpriseStep} />
      <Route path="invite" element={inviteStep} />
      <Route path="environment" element={environmentStep} />
      <Route path="tips" element={tipsStep} />
    </Route>
  ),
};
