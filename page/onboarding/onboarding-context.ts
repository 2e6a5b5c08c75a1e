import { createContext, useContext } from "react";
import type { InviteRole, StageEntry, UsageType, WizardState } from "./wizard-state";
import type { StepKey, StepRow } from "./steps";

export interface OnboardingContextValue extends WizardState {
  enterpriseAvatarFile: File | null;
  setUsageType: (value: UsageType) => void;
  setEnterpriseName: (name: string) => void;
  setEnterpriseAvatarPreview: (preview: string | null) => void;
  setEnterpriseAvatarFile: (file: File | null) => void;
  setEnterpriseUuid: (uuid: string) => void;
  addInvite: (email: string, role: InviteRole) => void;
  removeInvite: (email: string) => void;
  setFirstEnvironmentName: (name: string) => void;
  setFirstEnvironmentEmoji: (emoji: string) => void;
  setFirstEnvironmentColor: (color: string) => void;
  setFirstEnvironmentPipelines: (pipelines: StageEntry[]) => void;
}

export const OnboardingContext = createContext<OnboardingContextValue | null>(null);

export function useOnboardingContext(): OnboardingContextValue {
  const value = useContext(OnboardingContext);
  if (!value) throw new Error("useOnboardingContext must be used inside OnboardingProvider");
  return value;
}

export interface OnboardingNavValue {
  activeSteps: StepRow[];
  currentStepKey: StepKey | null;
  completedKeys: Set<StepKey>;
  minStepKey: StepKey;
  goNext: (action?: () => Promise<unknown>) => Promise<void>;
  goBack: () => void;
  canGoBack: boolean;
  isLastStep: boolean;
  isNavigating: boolean;
}

export const OnboardingNavContext = createContext<OnboardingNavValue | null>(null);

export function useOnboardingNav(): OnboardingNavValue {
  const value = useContext(OnboardingNavContext);
  if (!value) throw new Error("useOnboardingNav must be used inside OnboardingLayout");
  return value;
}
