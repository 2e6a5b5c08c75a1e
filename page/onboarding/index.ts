// The first-run wizard of a new company, its gate and its completion dialog.
import type { Feature } from "../core/boot/feature";
import { onboardingRoutes } from "./routes";

export { OnboardingGate } from "./OnboardingGate";

export const onboardingFeature: Feature = { name: "onboarding", routes: onboardingRoutes };
