import { useQuery } from "@tanstack/react-query";
import { apiClient } from "../../core/api";

export interface OnboardingStatus {
  is_completed: boolean;
  next_stage?: string;
  onboarding?: { stage?: string };
}

export async function getStatus(): Promise<OnboardingStatus> {
  const answer = await apiClient.get<unknown>("onboarding/status");
  const raw = answer.data as Record<string, unknown> | null;
  const body = (raw && typeof raw.data === "object" && raw.data !== null ? raw.data : raw) as Record<string, unknown> | null;
  return {
    is_completed: body?.is_completed === true,
    next_stage: typeof body?.next_stage === "string" ? body.next_stage : undefined,
    onboarding: typeof body?.onboarding === "object" && body.onboarding !== null ? (body.onboarding as { stage?: string }) : undefined,
  };
}

/** The onboarding status of the tab's current company. */
export function useOnboardingStatus(companyId: number | undefined, enabled: boolean) {
  return useQuery({
    queryKey: ["onboarding-status", companyId],
    queryFn: getStatus,
    enabled: enabled && companyId !== undefined,
  });
}
