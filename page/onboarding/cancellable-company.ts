import type { Enterprise } from "../companies";
import type { OnboardingStatus } from "./onboarding-status";

export interface CancellableSources {
  /** the tab's current company, whose onboarding status the wizard reads */
  current: Enterprise | null;
  status: OnboardingStatus | undefined;
  /** the user's companies still being onboarded */
  pending: readonly Enterprise[];
  /** the company the wizard's saved state names */
  wizardUuid: string | undefined;
}

/**
 * The company the cancel button may delete: only the one this wizard is
 * onboarding. Any other company of the user, finished or not, is never
 * offered, so cancelling can never remove an unrelated workspace.
 */
export function cancellableCompany({ current, status, pending, wizardUuid }: CancellableSources): Enterprise | null {
  if (current) return status && !status.is_completed ? current : null;
  if (!wizardUuid) return null;
  return pending.find((company) => company.uuid === wizardUuid) ?? null;
}
