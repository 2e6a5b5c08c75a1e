export const SAC_STATUSES = [
  { key: "novo_cliente", segment: "novo-cliente", label: "Novo cliente", dot: "bg-blue-500", pill: "border-blue-500/30 bg-blue-500/10 text-blue-700 dark:text-blue-300" },
  { key: "em_atendimento", segment: "em-atendimento", label: "Em atendimento", dot: "bg-amber-500", pill: "border-amber-500/30 bg-amber-500/10 text-amber-700 dark:text-amber-300" },
  { key: "follow_up", segment: "follow-up", label: "Follow-up", dot: "bg-violet-500", pill: "border-violet-500/30 bg-violet-500/10 text-violet-700 dark:text-violet-300" },
  { key: "concluido", segment: "concluido", label: "Concluído", dot: "bg-emerald-500", pill: "border-emerald-500/30 bg-emerald-500/10 text-emerald-700 dark:text-emerald-300" },
] as const;

export type SacStatusEntry = (typeof SAC_STATUSES)[number];
export type SacStatus = SacStatusEntry["key"];

export const ONBOARDING_STAGES = [
  { key: "verify_email", label: "Verificar e-mail" },
  { key: "verify_phone", label: "Verificar telefone" },
  { key: "update_enterprise", label: "Dados da empresa" },
  { key: "invite_member", label: "Convidar membros" },
  { key: "create_environment", label: "Criar ambiente" },
  { key: "completed", label: "Concluído" },
] as const;

export type OnboardingStage = (typeof ONBOARDING_STAGES)[number]["key"];

/** The status a route segment selects; undefined ("Todos") for `todos` and any other word. */
export const statusOfSegment = (segment: string | undefined): SacStatusEntry | undefined => SAC_STATUSES.find((s) => s.segment === segment);

/** A row's status as shown: a missing or unknown one is a new client. */
export const shownStatus = (status: SacStatus | null): SacStatusEntry => SAC_STATUSES.find((s) => s.key === status) ?? SAC_STATUSES[0];

export interface AdminClient {
  id: number;
  key: string;
  name: string;
  email: string;
  phone: string;
  enterprises_names: string;
  /** null when missing or not a known status */
  sac_status: SacStatus | null;
  onboarding_stage: string;
  onboarding_completed_at: string | null;
  created_at: string | null;
}

export interface AdminClientsPage {
  data: AdminClient[];
  current_page: number;
  last_page: number;
  total: number;
}

const text = (value: unknown) => (typeof value === "string" ? value : "");
const record = (value: unknown): Record<string, unknown> => (value && typeof value === "object" ? (value as Record<string, unknown>) : {});
const whole = (value: unknown, fallback: number) => (typeof value === "number" && Number.isFinite(value) ? value : fallback);

export function parseClient(value: unknown): AdminClient {
  const raw = record(value);
  const status = SAC_STATUSES.find((s) => s.key === raw.sac_status)?.key ?? null;
  return {
    id: whole(raw.id, 0),
    key: text(raw.uuid) || String(raw.id),
    name: text(raw.name),
    email: text(raw.email),
    phone: text(raw.phone),
    enterprises_names: text(raw.enterprises_names),
    sac_status: status,
    onboarding_stage: text(raw.onboarding_stage),
    onboarding_completed_at: typeof raw.onboarding_completed_at === "string" && raw.onboarding_completed_at !== "" ? raw.onboarding_completed_at : null,
    created_at: typeof raw.created_at === "string" ? raw.created_at : null,
  };
}

export function parseClientsPage(value: unknown): AdminClientsPage {
  const raw = record(value);
  return {
    data: Array.isArray(raw.data) ? raw.data.map(parseClient) : [],
    current_page: whole(raw.current_page, 1),
    last_page: whole(raw.last_page, 1),
    total: whole(raw.total, 0),
  };
}

/** The onboarding badge: done when the stage says so or a completion is stored. */
export function onboardingBadge(client: Pick<AdminClient, "onboarding_stage" | "onboarding_completed_at">): { label: string; done: boolean } {
  if (client.onboarding_stage === "completed" || client.onboarding_completed_at !== null) return { label: "Concluído", done: true };
  return { label: ONBOARDING_STAGES.find((s) => s.key === client.onboarding_stage)?.label ?? "—", done: false };
}
