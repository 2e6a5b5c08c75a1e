import { useCallback, useMemo, useState, type ReactNode } from "react";
import { ScheduledNoticeContext, type ScheduledNotice } from "./scheduled-notice";

/** The chats whose "scheduled" notice the person closed; kept for the page's life only. */
export function ScheduledNoticeProvider({ children }: { children: ReactNode }) {
  const [dismissed, setDismissed] = useState<ReadonlySet<string>>(() => new Set());
  const showNotice = useCallback((chatId: string) => {
    setDismissed((current) => {
      if (!current.has(chatId)) return current;
      const next = new Set(current);
      next.delete(chatId);
      return next;
    });
  }, []);
  const dismissNotice = useCallback((chatId: string) => setDismissed((current) => (current.has(chatId) ? current : new Set([...current, chatId]))), []);
  const value = useMemo<ScheduledNotice>(() => ({ dismissed, showNotice, dismissNotice }), [dismissed, showNotice, dismissNotice]);
  return <ScheduledNoticeContext.Provider value={value}>{children}</ScheduledNoticeContext.Provider>;
}
