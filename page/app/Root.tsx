import { Suspense, useEffect } from "react";
import { BrowserRouter } from "react-router";
import { NuqsAdapter } from "nuqs/adapters/react-router/v7";
import { AuthProvider } from "../../auth/AuthProvider";
import { EnterpriseProvider } from "../../companies/EnterpriseProvider";
import { ChatProvider } from "../../chat/ChatProvider";
import { DeepLinkListener, LinkInterceptor } from "../../notifications";
import { SyncToast } from "../../outbox";
import { QueryProvider } from "../query";
import { ServiceWorkerUpdatePrompt } from "../service-worker";
import { AppShell } from "./AppShell";
import { ConnectivityProvider } from "./ConnectivityProvider";
import { DialogProvider } from "./DialogProvider";
import { LanguageGate } from "./LanguageGate";
import { SplashScreen } from "./SplashScreen";
import { runStartSteps } from "./start-steps";

let started = false;

/** The page's root: every provider in its order around the frame, and the start steps once. */
export function Root() {
  useEffect(() => {
    if (started) return;
    started = true;
    runStartSteps();
  }, []);

  return (
    <QueryProvider>
      <ConnectivityProvider>
        <ServiceWorkerUpdatePrompt />
        <SyncToast />
        <DialogProvider>
          <BrowserRouter>
            <LinkInterceptor />
            <DeepLinkListener />
            <NuqsAdapter>
              <AuthProvider>
                <EnterpriseProvider>
                  <ChatProvider>
                    <LanguageGate>
                      <Suspense fallback={<SplashScreen />}>
                        <AppShell />
                      </Suspense>
                    </LanguageGate>
                  </ChatProvider>
                </EnterpriseProvider>
              </AuthProvider>
            </NuqsAdapter>
          </BrowserRouter>
        </DialogProvider>
      </ConnectivityProvider>
    </QueryProvider>
  );
}
