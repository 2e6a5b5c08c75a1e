import type { Feature } from "../core/boot/feature";
import { registerProfileTab } from "../companies";
import { registerEnvironmentSettingsTab } from "../environments";
import { registerFrameDialog, registerSidebarEnvironments, registerSidebarSection } from "../layout";

/**
 * Hands every feature's slots to the features that host them, once, before
 * the first render: the frame's dialogs and sidebar tree, the profile's and the
 * environment settings' tabs, and the model bindings between features.
 */
export function installFeatures(features: readonly Feature[]): void {
  for (const feature of features) {
    for (const [name, dialog] of Object.entries(feature.frameDialogs ?? {})) registerFrameDialog(name, dialog);
    if (feature.sidebarEnvironments) registerSidebarEnvironments(feature.sidebarEnvironments);
    for (const [section, content] of Object.entries(feature.sidebarSections ?? {})) registerSidebarSection(section as keyof NonNullable<Feature["sidebarSections"]>, content);
    for (const [tab, content] of Object.entries(feature.profileTabs ?? {})) registerProfileTab(tab, content);
    for (const tab of feature.environmentSettingsTabs ?? []) registerEnvironmentSettingsTab(tab);
    feature.bind?.();
  }
}
