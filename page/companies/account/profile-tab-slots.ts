import type { ComponentType } from "react";
import { profileTabOf, type ProfileTab } from "./profile-tabs";

// Features above the companies draw some profile tabs (notifications); the
// profile page cannot import them, so the application registers their content here.
const contents = new Map<ProfileTab, ComponentType>();

export function registerProfileTab(name: string, content: ComponentType): void {
  const tab = profileTabOf(name);
  if (tab !== name) throw new Error(`no profile tab "${name}"`);
  contents.set(tab, content);
}

export function profileTabContent(tab: ProfileTab): ComponentType | undefined {
  return contents.get(tab);
}
