import { useCallback, useMemo, useState, type ReactNode } from "react";
import { InboxPanelContext, type InboxPanelValue } from "./inbox-panel-context";

export function InboxPanelProvider({ children }: { children: ReactNode }) {
  const [isOpen, setOpen] = useState(false);
  const open = useCallback(() => setOpen(true), []);
  const close = useCallback(() => setOpen(false), []);
  const toggle = useCallback(() => setOpen((value) => !value), []);
  const value = useMemo<InboxPanelValue>(() => ({ isOpen, open, close, toggle }), [isOpen, open, close, toggle]);
  return <InboxPanelContext.Provider value={value}>{children}</InboxPanelContext.Provider>;
}
