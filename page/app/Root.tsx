import { Suspense, useEffect, type ReactNode } from "react";
import { BrowserRouter } from "react-router";
import { NuqsAdapter } from "nuqs/adapters/react-router/v7";
import type { ProviderEntry } from "../core/boot/provider-slots";
import { SyncToast } from "../outbox";
import { QueryProvider } from "../core/query";
import { ServiceWorkerUpdatePrompt } from "../core/service-worker";
import { DialogProvider } from "../core/boot/DialogProvider";
import { SplashScreen } from "../core/boot/SplashScreen";
import { ScreenFailureBoundary } from "../core/boot/ScreenFailureBoundary";
import { AppShell } from "./AppShell";
import { features } from "./feature-list";
import { LanguageGate } from "./LanguageGate";
import { stackProviders } from "./provider-tree";
import { runStartSteps } from "./start-steps";

function LoadingBoundary({ children }: { children: ReactNode }) {
  return <Suspense fallback={<SplashScreen />}>{children}</Suspense>;
}

/** The application's own entries of the provider tree; the features add theirs. */
const appProviders: ProviderEntry[] = [
  { slot: "query-cache", provider: QueryProvider },
  { slot: "service-worker-prompt", sibling: ServiceWorkerUpdatePrompt },
  { slot: "sync-toast", sibling: SyncToast },
  { slot: "dialog", provider: DialogProvider },
  { slot: "router", provider: BrowserRouter },
  { slot: "query-state", provider: NuqsAdapter },
  { slot: "language-gate", provider: LanguageGate },
  { slot: "loading-boundary", provider: LoadingBoundary },
];

const tree = stackProviders([...appProviders, ...features.flatMap((feature) => feature.providers ?? [])], <AppShell />);

let started = false;

/** The page's root: every provider in its order around the frame, and the start steps once. */
export function Root() {
  useEffect(() => {
    if (started) return;
    started = true;
    runStartSteps();
  }, []);

  return <ScreenFailureBoundary>{tree}</ScreenFailureBoundary>;
}
