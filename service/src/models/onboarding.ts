import type { Db } from "../db/database.js";
import { formatDate } from "../dates.js";

export type OnboardingStage = "update_enterprise" | "invite_member" | "create_environment" | "completed";
const ORDER: OnboardingStage[] = ["update_enterprise", "invite_member", "create_environment", "completed"];

export interface OnboardingRow {
  enterprise_id: number;
  stage: OnboardingStage;
  update_enterprise: string;
  invite_member: string;
  create_environment: string;
  environment_id: number | null;
  completed_at: string | null;
}

export function onboardingOf(db: Db, enterpriseId: number): OnboardingRow | undefined {
  return db.prepare("SELECT * FROM onboardings WHERE enterprise_id = ?").get(enterpriseId) as OnboardingRow | undefined;
}

/** The status a company without an onboarding row has: one made before onboarding existed counts as done. */
const FINISHED: Omit<OnboardingRow, "enterprise_id"> = {
  stage: "completed",
  update_enterprise: "completed",
  invite_member: "completed",
  create_environment: "completed",
  environment_id: null,
  completed_at: "",
};

/** Before any company exists the wizard starts at its first stage. */
const FRESH: Omit<OnboardingRow, "enterprise_id"> = {
  stage: "update_enterprise",
  update_enterprise: "pending",
  invite_member: "pending",
  create_environment: "pending",
  environment_id: null,
  completed_at: null,
};

/** The onboarding status in the page's wire form. */
export function toWireStatus(row: Omit<OnboardingRow, "enterprise_id"> | undefined, hasCompany: boolean) {
  const r = row ?? (hasCompany ? FINISHED : FRESH);
  const done = r.completed_at !== null;
  return {
    is_completed: done,
    next_stage: done ? null : r.stage,
    onboarding: { stage: r.stage },
    completed: done ? "completed" : r.stage === "completed" ? "pending" : "incomplete",
    update_enterprise: r.update_enterprise,
    invite_member: r.invite_member,
    create_environment: r.create_environment,
  };
}

type Step = "update_enterprise" | "invite_member" | "create_environment";

/**
 * Marks a step done and moves the stage forward to the next step that is not
 * done or ignored (never backwards).
 */
export function completeStep(db: Db, enterpriseId: number, step: Step, environmentId?: number): void {
  const row = onboardingOf(db, enterpriseId);
  if (!row) return;
  const next: OnboardingRow = { ...row, [step]: "completed" };
  if (environmentId !== undefined) next.environment_id = environmentId;
  let target: OnboardingStage = "completed";
  for (const s of ["update_enterprise", "invite_member", "create_environment"] as Step[]) {
    if (next[s] !== "completed" && next[s] !== "ignore") {
      target = s;
      break;
    }
  }
  const stage = ORDER.indexOf(target) > ORDER.indexOf(row.stage) ? target : row.stage;
  db.prepare(
    `UPDATE onboardings SET stage = ?, update_enterprise = ?, invite_member = ?, create_environment = ?, environment_id = ?
     WHERE enterprise_id = ?`,
  ).run(stage, next.update_enterprise, next.invite_member, next.create_environment, next.environment_id, enterpriseId);
}

export function finishOnboarding(db: Db, enterpriseId: number, now: Date): void {
  db.prepare(
    `INSERT INTO onboardings (enterprise_id, stage, completed_at) VALUES (?, 'completed', ?)
     ON CONFLICT(enterprise_id) DO UPDATE SET stage = 'completed', completed_at = COALESCE(completed_at, excluded.completed_at)`,
  ).run(enterpriseId, formatDate(now));
}
