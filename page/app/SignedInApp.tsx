// The signed-in application, loaded behind the session: created once, in this
// order, when it first loads: push connection, query cache with its card
// index, local database with the cache persister; then every feature's slots.
// The full stylesheet loads with this module, before any of its screens draws.
import "../core/theme/theme.css";
import "../core/push/push-client";
import "../core/query/query-client";
import "../core/query/persistence";
import { Suspense, useEffect, type ReactNode } from "react";
import { NuqsAdapter } from "nuqs/adapters/react-router/v7";
import { useAuth } from "../auth";
import { SIGNED_IN_SLOTS, type ProviderEntry } from "../core/boot/provider-slots";
import { SyncToast } from "../outbox";
import { QueryProvider, restoreQueryCache } from "../core/query";
import { holdFirstRenderFor } from "../core/routes/first-screen-modules";
import { DialogProvider } from "../core/boot/DialogProvider";
import { firstScreenPainted } from "../core/boot/first-screen";
import { holdPartLoadsUntil } from "../core/boot/lazy-named";
import { holdReadsUntil } from "../core/api";
import { SplashScreen } from "../core/boot/SplashScreen";
import { setDisplayZone } from "../core/time";
import { AppShell } from "./AppShell";
import { features } from "./feature-list";
import { frameFeatures } from "./frame-features";
import { installFeatures } from "./install-features";
import { LanguageGate } from "./LanguageGate";
import { stackProviders } from "./provider-tree";
import { runStartSteps } from "./start-steps";

function LoadingBoundary({ children }: { children: ReactNode }) {
  return <Suspense fallback={<SplashScreen />}>{children}</Suspense>;
}

/** The application's own entries of the provider tree below the session; the features add theirs. */
const appProviders: ProviderEntry[] = [
  { slot: "query-cache", provider: QueryProvider },
  { slot: "sync-toast", sibling: SyncToast },
  { slot: "dialog", provider: DialogProvider },
  { slot: "query-state", provider: NuqsAdapter },
  { slot: "language-gate", provider: LanguageGate },
  { slot: "loading-boundary", provider: LoadingBoundary },
];

installFeatures(features);

// the persisted snapshot is read beside the first screen's modules, and the first render waits for it too
holdFirstRenderFor(restoreQueryCache());
// the parts the first screen draws load once it has painted
holdPartLoadsUntil(firstScreenPainted());
// and the reads it asks for that its first frame does not draw go out then too
holdReadsUntil(firstScreenPainted());

const featureProviders = features.filter((feature) => !frameFeatures.includes(feature)).flatMap((feature) => feature.providers ?? []);
const tree = stackProviders([...appProviders, ...featureProviders], <AppShell />, SIGNED_IN_SLOTS);

let started = false;

/** Every provider below the session in its order around the frame, and the start steps once. */
export function SignedInApp() {
  // service stamps show in the person's chosen zone before any screen below renders
  setDisplayZone(useAuth().user?.timezone);
  useEffect(() => {
    if (started) return;
    started = true;
    runStartSteps();
  }, []);

  return tree;
}
