import { useEffect } from "react";
import { Outlet, useLocation, useNavigate } from "react-router";
import { getSessionItem } from "../core/api";
import { DeferredPart } from "../core/boot/DeferredPart";
import { lazyNamed } from "../core/boot/lazy-named";
import { useFirstIdle } from "../core/hooks";
import { useEnterpriseContext } from "../companies";
import { useAuth } from "../auth";
import { useOnboardingStatus } from "./onboarding-status";

// The celebration and its confetti load once a signed-in user reaches a gated route: at once when it is
// due, else once the first screen is in (it reads whether it is due as it mounts).
const CompletionDialog = lazyNamed(() => import("./CompletionDialog"), "CompletionDialog");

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
        <DeferredPart>
          <CompletionDialog />
        </DeferredPart>
      )}
    </>
  );
}
