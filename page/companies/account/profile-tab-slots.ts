import type { ComponentType } from "react";
import type { ProfileTab } from "./profile-tabs";

// Features above the companies draw some profile tabs (notifications); the
// profile page cannot import them, so they register their content here.
const contents = new Map<ProfileTab, ComponentType>();

export function registerProfileTab(tab: ProfileTab, content: ComponentType): void {
  contents.set(tab, content);
}

export function profileTabContent(tab: ProfileTab): ComponentType | undefined {
  return contents.get(tab);
}
