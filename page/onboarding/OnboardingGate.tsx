import { lazy, Suspense, useEffect } from "react";
import { Outlet, useLocation, useNavigate } from "react-router";
import { getSessionItem } from "../core/api";
import { useFirstIdle } from "../core/hooks";
import { useEnterpriseContext } from "../companies";
import { useAuth } from "../auth";
import { useOnboardingStatus } from "./onboarding-status";

// The celebration and its confetti load once a signed-in user reaches a gated route: at once when it is
// due, else once the first screen is in (it reads whether it is due as it mounts).
const CompletionDialog = lazy(() => import("./CompletionDialog").then((m) => ({ default: m.CompletionDialog })));

/** Shows its route at once, sends a company whose onboarding is unfinished to the wizard, and hosts the celebration. */
export function OnboardingGate() {
  const { isAuthenticated } = useAuth();
  const { enterprise } = useEnterpriseContext();
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const status = useOnboardingStatus(enterprise?.id, isAuthenticated && enterprise !== null);
  const unfinished = status.data !== undefined && !status.data.is_completed;
  const idle = useFirstIdle();
  const celebrationDue = getSessionItem("onboarding_celebrate") === "true";

  useEffect(() => {
    if (!unfinished || pathname.startsWith("/manage-enterprises")) return;
    if (getSessionItem("onboarding_celebrate") === "true") return;
    navigate("/onboarding", { replace: true });
  }, [unfinished, pathname, navigate]);

  return (
    <>
      <Outlet />
      {isAuthenticated && (idle || celebrationDue) && (
        <Suspense fallback={null}>
          <CompletionDialog />
        </Suspense>
      )}
    </>
  );
}
