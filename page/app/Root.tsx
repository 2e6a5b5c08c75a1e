import { BrowserRouter } from "react-router";
import { FRAME_SLOTS, type ProviderEntry } from "../core/boot/provider-slots";
import { ScreenFailureBoundary } from "../core/boot/ScreenFailureBoundary";
import { ServiceWorkerUpdatePrompt } from "../core/service-worker/ServiceWorkerUpdatePrompt";
import { Toaster } from "../core/ui/toaster";
import { frameFeatures } from "./frame-features";
import { stackProviders } from "./provider-tree";
import { SessionFrame } from "./SessionFrame";
import { statePage } from "../core/routes/lazy-page";
import { firstScreenPainted } from "../core/boot/first-screen";
import { loadSupportWidget } from "../support-widget";
import { hasStoredSession } from "../auth";

/** The frame's own entries; the frame's features add theirs (the shell's link and deep-link hooks, the session). */
const frameProviders: ProviderEntry[] = [
  { slot: "router", provider: BrowserRouter },
  // the worker is installed and its updates offered on the sign-in page too
  { slot: "service-worker-prompt", sibling: ServiceWorkerUpdatePrompt },
];

// The outside support chat, beside every route: on the sign-in page it loads once the page has painted; with a
// session it comes with the application's modules, as early as they do, not in the middle of the first screen's work.
const supportWidgetStart = hasStoredSession() ? Promise.resolve() : undefined;
const supportWidget = statePage(() =>
  (supportWidgetStart ?? firstScreenPainted())
    .then(loadSupportWidget)
    .then((module) => ({ default: module.SupportWidget })),
);

// The one toaster outlives the switch between the sign-in frame and the
// application, so a notice raised as a session ends still shows on the sign-in page.
const tree = stackProviders(
  [...frameProviders, ...frameFeatures.flatMap((feature) => feature.providers ?? [])],
  <>
    {supportWidget}
    <SessionFrame />
    <Toaster />
  </>,
  FRAME_SLOTS,
);

/** The page's root: the frame's providers around the session's screens. */
export function Root() {
  return <ScreenFailureBoundary>{tree}</ScreenFailureBoundary>;
}
