import { useQuery } from "@tanstack/react-query";
import { apiClient } from "../core/api";

export type StepState = string | undefined;

/** The onboarding status of the tab's current company. */
export interface OnboardingStatus {
  is_completed: boolean;
  next_stage?: string;
  onboarding?: { stage?: string };
  completed?: string;
  update_enterprise?: StepState;
  invite_member?: StepState;
  create_environment?: StepState;
}

const text = (value: unknown) => (typeof value === "string" ? value : undefined);

export function parseOnboardingStatus(raw: unknown): OnboardingStatus {
  const outer = raw as Record<string, unknown> | null;
  const body = (outer && typeof outer.data === "object" && outer.data !== null ? outer.data : outer) as Record<string, unknown> | null;
  const onboarding = body?.onboarding;
  return {
    is_completed: body?.is_completed === true,
    next_stage: text(body?.next_stage),
    onboarding: typeof onboarding === "object" && onboarding !== null ? { stage: text((onboarding as Record<string, unknown>).stage) } : undefined,
    completed: text(body?.completed),
    update_enterprise: text(body?.update_enterprise),
    invite_member: text(body?.invite_member),
    create_environment: text(body?.create_environment),
  };
}

export async function getStatus(): Promise<OnboardingStatus> {
  const answer = await apiClient.get<unknown>("onboarding/status");
  return parseOnboardingStatus(answer.data);
}

export const ONBOARDING_STATUS_KEY = "onboarding-status";

/** The onboarding status of the tab's current company (none before it has one). */
export function useOnboardingStatus(companyId: number | undefined | null, enabled: boolean) {
  return useQuery({
    queryKey: [ONBOARDING_STATUS_KEY, companyId ?? null],
    queryFn: getStatus,
    enabled,
  });
}
