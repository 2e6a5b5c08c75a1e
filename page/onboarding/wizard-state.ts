import { getSessionJson, removeSessionItem, setSessionItem } from "../core/api";

export type UsageType = "individual" | "business";
export type InviteRole = "member" | "manager" | "owner";

export interface InviteEntry {
  email: string;
  role: InviteRole;
}

export interface StageEntry {
  name: string;
  color: string;
  emoji: string;
}

export interface WizardState {
  usageType: UsageType | null;
  enterprise: { name: string; avatarPreview: string | null; uuid?: string };
  invites: InviteEntry[];
  firstEnvironment: { name: string; emoji: string; color: string; pipelines: StageEntry[] };
}

export const WIZARD_STATE_KEY = "onboarding_state";

export function defaultWizardState(): WizardState {
  return {
    usageType: null,
    enterprise: { name: "", avatarPreview: null },
    invites: [],
    firstEnvironment: { name: "", emoji: "", color: "azul", pipelines: [] },
  };
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === "object" && !Array.isArray(value);
}

/** The stored wizard state with missing members taken from the defaults. */
export function readWizardState(): WizardState {
  const stored = getSessionJson<unknown>(WIZARD_STATE_KEY);
  const base = defaultWizardState();
  if (!isRecord(stored)) return base;
  const enterprise = isRecord(stored.enterprise) ? stored.enterprise : {};
  const environment = isRecord(stored.firstEnvironment) ? stored.firstEnvironment : {};
  return {
    usageType: stored.usageType === "individual" || stored.usageType === "business" ? stored.usageType : null,
    enterprise: {
      name: typeof enterprise.name === "string" ? enterprise.name : "",
      avatarPreview: typeof enterprise.avatarPreview === "string" ? enterprise.avatarPreview : null,
      ...(typeof enterprise.uuid === "string" ? { uuid: enterprise.uuid } : {}),
    },
    invites: Array.isArray(stored.invites)
      ? stored.invites.filter((i): i is InviteEntry => isRecord(i) && typeof i.email === "string" && typeof i.role === "string")
      : [],
    firstEnvironment: {
      name: typeof environment.name === "string" ? environment.name : base.firstEnvironment.name,
      emoji: typeof environment.emoji === "string" ? environment.emoji : "",
      color: typeof environment.color === "string" ? environment.color : base.firstEnvironment.color,
      pipelines: Array.isArray(environment.pipelines)
        ? environment.pipelines.filter(isRecord).map((p) => ({
            name: typeof p.name === "string" ? p.name : "",
            color: typeof p.color === "string" ? p.color : "",
            emoji: typeof p.emoji === "string" ? p.emoji : "",
          }))
        : [],
    },
  };
}

export function writeWizardState(state: WizardState): void {
  setSessionItem(WIZARD_STATE_KEY, JSON.stringify(state));
}

export function clearWizardState(): void {
  removeSessionItem(WIZARD_STATE_KEY);
}

/** A new entry unless the trimmed e-mail is already listed (exact text). */
export function withInvite(invites: InviteEntry[], email: string, role: InviteRole): InviteEntry[] {
  return invites.some((i) => i.email === email) ? invites : [...invites, { email, role }];
}
