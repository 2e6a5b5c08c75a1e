export type ProfileTab = "information" | "security" | "language" | "appearance" | "downloads" | "notifications" | "affiliates" | "danger_zone";

const TABS: readonly ProfileTab[] = ["information", "security", "language", "appearance", "downloads", "notifications", "affiliates", "danger_zone"];
const ALIASES: Record<string, ProfileTab> = { preferencias: "notifications", seguranca: "security", idioma: "language" };

/** `?tab=` of the profile page: its Portuguese aliases, and "information" for anything else. */
export function profileTabOf(value: string | null): ProfileTab {
  if (value === null) return "information";
  return ALIASES[value] ?? TABS.find((tab) => tab === value) ?? "information";
}
