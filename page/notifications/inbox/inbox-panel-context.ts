import { createContext, useContext } from "react";

export interface InboxPanelValue {
  isOpen: boolean;
  open: () => void;
  close: () => void;
  toggle: () => void;
}

export const InboxPanelContext = createContext<InboxPanelValue | null>(null);

export function useInboxPanel(): InboxPanelValue {
  const value = useContext(InboxPanelContext);
  if (!value) throw new Error("useInboxPanel must be used within InboxPanelProvider");
  return value;
}
