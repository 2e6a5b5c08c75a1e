import { getLastAccess, getLastChatId, getStoredSearch } from "./nav-positions";

export type SidebarSection = "home" | "tasks" | "calendar" | "notes" | "chat";

export const SECTIONS: readonly SidebarSection[] = ["home", "tasks", "calendar", "notes", "chat"];

/** The section the sidebar shows for a path. */
export function sidebarSectionOf(path: string): SidebarSection {
  if (path.includes("/chat")) return "chat";
  if (path.includes("/notes")) return "notes";
  if (path.includes("/my-tasks/list") || path.includes("/my-tasks/recurring")) return "tasks";
  if (path.includes("/my-tasks/calendar")) return "calendar";
  return "home";
}

/** The section the top bar highlights for a path. */
export function topBarSectionOf(path: string): SidebarSection {
  if (path.includes("/chat")) return "chat";
  if (path.includes("/notes")) return "notes";
  if (path.includes("/my-tasks/calendar")) return "calendar";
  if (path.includes("/my-tasks")) return "tasks";
  return "home";
}

export interface ChatHint {
  id: number | string;
  last_message?: { sent_at?: string | null } | null;
}

export interface SectionContext {
  companyUuid: string;
  /** The path plus query of the current address. */
  here: string;
  openChatId?: number | string | null;
  loadedChats?: readonly ChatHint[];
}

function latestChat(chats: readonly ChatHint[] | undefined): ChatHint | undefined {
  let best: ChatHint | undefined;
  let bestAt = -Infinity;
  for (const chat of chats ?? []) {
    const at = Date.parse(chat.last_message?.sent_at ?? "");
    if (Number.isFinite(at) && at > bestAt) {
      best = chat;
      bestAt = at;
    }
  }
  return best;
}

/** Where a section button leads in the current company. */
export function sectionTarget(section: SidebarSection, context: SectionContext): string {
  const base = `/c/${context.companyUuid}`;
  switch (section) {
    case "chat": {
      const id = context.openChatId ?? getLastChatId(context.companyUuid) ?? latestChat(context.loadedChats)?.id;
      return id === undefined || id === null || id === "" ? `${base}/chat` : `${base}/chat/${encodeURIComponent(String(id))}/messages`;
    }
    case "tasks":
      return `${base}/my-tasks/list`;
    case "calendar":
      return `${base}/my-tasks/calendar`;
    case "notes":
      return `${base}/notes${getStoredSearch(`notes:${context.companyUuid}`)}`;
    case "home": {
      const last = getLastAccess(context.companyUuid);
      return last && last !== context.here ? last : base;
    }
  }
}
