import type { ComponentType } from "react";

/**
 * Tabs of the environment settings dialog drawn by features above the board
 * (the WhatsApp settings); the dialog cannot import them, so they register here
 * and the dialog lists them after its own tabs.
 */
export interface EnvironmentSettingsTab {
  id: string;
  /** translation key and its default text */
  labelKey: string;
  label: string;
  content: ComponentType;
}

const tabs = new Map<string, EnvironmentSettingsTab>();

export function registerEnvironmentSettingsTab(tab: EnvironmentSettingsTab): void {
  tabs.set(tab.id, tab);
}

export function environmentSettingsTabs(): EnvironmentSettingsTab[] {
  return [...tabs.values()];
}
