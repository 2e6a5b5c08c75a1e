import { LoaderCircle } from "lucide-react";
import { useEffect, useRef } from "react";
import { useNavigate } from "react-router";
import { setSessionItem } from "../../core/api";
import { useEnterpriseContext } from "../../companies";
import { navigateToEnterpriseWhenReady } from "../navigate-when-ready";
import { useOnboardingContext } from "../onboarding-context";

export const CELEBRATE_KEY = "onboarding_celebrate";

export default function TipsStep() {
  const navigate = useNavigate();
  const { enterprise, isEnterpriseLoading } = useEnterpriseContext();
  const wizard = useOnboardingContext();
  const done = useRef(false);
  useEffect(() => {
    if (isEnterpriseLoading || done.current) return;
    done.current = true;
    setSessionItem(CELEBRATE_KEY, "true");
    const uuid = enterprise?.uuid ?? wizard.enterprise.uuid;
    if (uuid) void navigateToEnterpriseWhenReady(navigate, uuid);
    else navigate("/", { replace: true });
  }, [isEnterpriseLoading, enterprise, wizard.enterprise.uuid, navigate]);
  return (
    <div className="flex flex-1 items-center justify-center">
      <LoaderCircle className="size-8 animate-spin text-vorn" aria-hidden="true" />
    </div>
  );
}
