import type { OnboardingStatus } from "./onboarding-status";

export type StepKey = "welcome" | "usage_type" | "update_enterprise" | "invite_member" | "create_environment" | "tips";
type StatusField = "update_enterprise" | "invite_member" | "create_environment";

export interface StepRow {
  key: StepKey;
  path: string;
  statusField: StatusField | null;
  /** Going back from this step is not offered. */
  noBack: boolean;
  label: string;
  description: string;
}

export const STEPS: readonly StepRow[] = [
  { key: "welcome", path: "welcome", statusField: null, noBack: false, label: "Bem-vindo", description: "Conheça o Vorn" },
  { key: "usage_type", path: "usage-type", statusField: "update_enterprise", noBack: false, label: "Como vai usar?", description: "Personalize sua experiência" },
  { key: "update_enterprise", path: "enterprise", statusField: "update_enterprise", noBack: false, label: "Seu espaço de trabalho", description: "Configure informações básicas" },
  { key: "invite_member", path: "invite", statusField: "invite_member", noBack: false, label: "Convidar equipe", description: "Adicione membros" },
  { key: "create_environment", path: "environment", statusField: "create_environment", noBack: false, label: "Criar ambiente", description: "Configure seu primeiro ambiente" },
  { key: "tips", path: "tips", statusField: null, noBack: true, label: "Pronto!", description: "Dicas para começar" },
];

/** Every step until the status is known; then those not ignored by it. */
export function activeSteps(status: OnboardingStatus | undefined): StepRow[] {
  if (!status) return [...STEPS];
  return STEPS.filter((step) => !step.statusField || status[step.statusField] !== "ignore");
}

/** The stage to resume at: next_stage, else the current stage, else "completed" when only completion is due. */
export function stageOf(status: OnboardingStatus): string {
  return status.next_stage || status.onboarding?.stage || (status.completed === "pending" ? "completed" : "");
}

const RESUME: Record<string, StepKey> = {
  update_enterprise: "usage_type",
  invite_member: "invite_member",
  create_environment: "create_environment",
  completed: "tips",
};

export function resumeStep(stage: string): StepKey {
  return RESUME[stage] ?? "welcome";
}

export function stepOfPath(path: string | undefined): StepRow | undefined {
  return STEPS.find((step) => step.path === path);
}

/** Steps before the highest reached position, plus each one the status marks done. */
export function completedKeys(steps: StepRow[], highest: number, status: OnboardingStatus | undefined): Set<StepKey> {
  const keys = new Set<StepKey>();
  steps.forEach((step, index) => {
    if (index < highest) keys.add(step.key);
    if (status && step.statusField && status[step.statusField] === "completed") keys.add(step.key);
  });
  return keys;
}

export interface ResumeDecision {
  /** Where to go, or null to stay. */
  goTo: StepKey | null;
  resume: StepKey;
}

/**
 * The resume rule: go to the start step when the address names no step or
 * one after the resume step, or (first evaluation only) one before it.
 */
export function decideResume(
  steps: StepRow[],
  status: OnboardingStatus,
  addressStep: StepKey | null,
  welcomeFlag: boolean,
  firstEvaluation: boolean,
): ResumeDecision {
  const resume = resumeStep(stageOf(status));
  const start: StepKey = welcomeFlag ? "welcome" : resume;
  const position = (key: StepKey) => steps.findIndex((step) => step.key === key);
  if (addressStep === null) return { goTo: start, resume };
  const here = position(addressStep);
  const there = position(resume);
  if (here > there || (firstEvaluation && here < there) || here === -1) return { goTo: start, resume };
  return { goTo: null, resume };
}
