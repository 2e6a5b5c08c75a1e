import { useQueryClient } from "@tanstack/react-query";
import { LoaderCircle } from "lucide-react";
import { useEffect, useRef } from "react";
import { useNavigate } from "react-router";
import { setSessionItem } from "../../core/api";
import { useEnterpriseContext } from "../../companies";
import { navigateToEnterpriseWhenReady } from "../navigate-when-ready";
import { useOnboardingContext } from "../onboarding-context";
import { onboardingService } from "../onboarding-api";
import { ONBOARDING_STATUS_KEY } from "../onboarding-status";
import { hasPendingConnection, takePendingConnection } from "../pending-connection";

export const CELEBRATE_KEY = "onboarding_celebrate";

export default function TipsStep() {
  const navigate = useNavigate();
  const { enterprise, isEnterpriseLoading } = useEnterpriseContext();
  const wizard = useOnboardingContext();
  const queryClient = useQueryClient();
  const done = useRef(false);
  useEffect(() => {
    if (isEnterpriseLoading || done.current) return;
    done.current = true;
    const uuid = enterprise?.uuid ?? wizard.enterprise.uuid;
    const celebrate = () => {
      setSessionItem(CELEBRATE_KEY, "true");
      if (uuid) void navigateToEnterpriseWhenReady(navigate, uuid);
      else navigate("/", { replace: true });
    };
    if (!hasPendingConnection()) return celebrate();
    // A company connected on the way ends in the connection's chat instead:
    // the onboarding is completed here, and the layout opens the chat once the
    // status says so (the company's screens would send an unfinished one back).
    onboardingService
      .complete()
      .then(() => queryClient.invalidateQueries({ queryKey: [ONBOARDING_STATUS_KEY] }))
      .catch(() => {
        takePendingConnection();
        celebrate();
      });
  }, [isEnterpriseLoading, enterprise, wizard.enterprise.uuid, navigate, queryClient]);
  return (
    <div className="flex flex-1 items-center justify-center">
      <LoaderCircle className="size-8 animate-spin text-vorn" aria-hidden="true" />
    </div>
  );
}
