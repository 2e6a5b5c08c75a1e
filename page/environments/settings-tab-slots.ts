import type { TabEntry } from "../core/boot/feature";

/**
 * Tabs of the environment settings dialog drawn by features above the board
 * (the WhatsApp settings); the dialog cannot import them, so the application
 * registers them here and the dialog lists them after its own tabs.
 */
export type EnvironmentSettingsTab = TabEntry;

const tabs = new Map<string, EnvironmentSettingsTab>();

export function registerEnvironmentSettingsTab(tab: EnvironmentSettingsTab): void {
  tabs.set(tab.id, tab);
}

export function environmentSettingsTabs(): EnvironmentSettingsTab[] {
  return [...tabs.values()];
}
