import type { LeadStatus } from "./lead-filters";

/** The lead statuses with their text and colour. */
export const LEAD_STATUSES = [
  ["pending", "wpp_leads_status_pending", "Pendente", "#9ca3af"],
  ["in_progress", "wpp_leads_status_in_progress", "Em progresso", "#3b82f6"],
  ["done", "wpp_leads_status_completed", "Concluída", "#22c55e"],
] as const satisfies ReadonlyArray<readonly [LeadStatus, string, string, string]>;

/** The periods both the leads' date filters and the reports offer. */
export const LEAD_PERIODS = [
  [7, "wpp_period_7_days", "Últimos 7 dias"],
  [15, "wpp_period_15_days", "Últimos 15 dias"],
  [30, "wpp_period_30_days", "Últimos 30 dias"],
  [90, "wpp_period_90_days", "Últimos 90 dias"],
] as const;
