import { apiClient } from "../../core/api";
import type { Environment } from "../../environments";

export type DistributionType = "none" | "round_robin" | "selected_round_robin" | "manual";
export type WpNotificationMode = "responsible_only" | "responsible_or_environment" | "off";

export const DISTRIBUTION_TYPES: DistributionType[] = ["none", "round_robin", "selected_round_robin", "manual"];
export const NOTIFICATION_MODES: WpNotificationMode[] = ["responsible_only", "responsible_or_environment", "off"];

/** The two kinds that rotate among, or hand leads to, chosen people. */
export const choosesPeople = (type: DistributionType) => type === "selected_round_robin" || type === "manual";

export interface WpEnvironmentSettings {
  distribution: DistributionType;
  selectedUsers: number[];
  notificationMode: WpNotificationMode;
}

/** The environment's settings, the defaults standing for what it does not carry. */
export function readWpSettings(environment: Environment | null): WpEnvironmentSettings {
  const distribution = DISTRIBUTION_TYPES.find((type) => type === environment?.wp_distribution_type) ?? "none";
  const notificationMode = NOTIFICATION_MODES.find((mode) => mode === environment?.wp_notification_mode) ?? "responsible_only";
  const users = Array.isArray(environment?.wp_selected_users) ? (environment.wp_selected_users as unknown[]) : [];
  return {
    distribution,
    selectedUsers: users.map(Number).filter((id) => Number.isInteger(id) && id > 0),
    notificationMode,
  };
}

export async function updateEnvironmentDistribution(environmentId: number, type: DistributionType, users: number[]): Promise<void> {
  await apiClient.put(`/environment/${environmentId}`, { wp_distribution_type: type, wp_selected_users: choosesPeople(type) ? users : [] });
}

export async function updateEnvironmentNotificationMode(environmentId: number, mode: WpNotificationMode): Promise<void> {
  await apiClient.put(`/environment/${environmentId}`, { wp_notification_mode: mode });
}
