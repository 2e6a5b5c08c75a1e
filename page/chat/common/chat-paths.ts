export type ChatTab = "messages" | "files" | "scheduled";

/** The tab a chat path shows. */
export function chatTabOf(pathname: string): ChatTab {
  if (pathname.endsWith("/files")) return "files";
  if (pathname.endsWith("/scheduled")) return "scheduled";
  return "messages";
}

export function chatTabPath(companyUuid: string, chatId: string | null, tab: ChatTab | "drafts" | "sent"): string {
  const base = `/c/${companyUuid}/chat`;
  if (tab === "messages" || tab === "files") return `${base}/${chatId}/${tab}`;
  const subTab = tab === "scheduled" ? "scheduled" : tab;
  return chatId ? `${base}/${chatId}/scheduled?tab=${subTab}` : `${base}/scheduled?tab=${subTab}`;
}

export const isSearchPath = (pathname: string) => /\/chat\/[^/]+\/search$/.test(pathname);
