import { createContext, useContext } from "react";

export interface DialogContextValue {
  activeDialog: string | null;
  openDialog: (id: string) => void;
  closeDialog: (then?: () => void) => void;
}

export const DialogContext = createContext<DialogContextValue | null>(null);

/** The one application dialog that is open. */
export function useDialog(): DialogContextValue {
  const value = useContext(DialogContext);
  if (!value) throw new Error("useDialog must be used inside <DialogProvider>");
  return value;
}
