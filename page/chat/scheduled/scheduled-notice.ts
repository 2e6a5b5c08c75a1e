import { createContext, useContext } from "react";

export interface ScheduledNotice {
  dismissed: ReadonlySet<string>;
  showNotice: (chatId: string) => void;
  dismissNotice: (chatId: string) => void;
}

export const ScheduledNoticeContext = createContext<ScheduledNotice | null>(null);

export function useScheduledNotice(): ScheduledNotice {
  const notice = useContext(ScheduledNoticeContext);
  if (!notice) throw new Error("useScheduledNotice must be used within ScheduledNoticeProvider");
  return notice;
}
