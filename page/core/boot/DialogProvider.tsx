import { useCallback, useMemo, useState, type ReactNode } from "react";
import { DialogContext, type DialogContextValue } from "./dialog-context";

export function DialogProvider({ children }: { children: ReactNode }) {
  const [activeDialog, setActiveDialog] = useState<string | null>(null);
  const openDialog = useCallback((id: string) => setActiveDialog(id), []);
  const closeDialog = useCallback((then?: () => void) => {
    then?.();
    setActiveDialog(null);
  }, []);
  const value = useMemo<DialogContextValue>(() => ({ activeDialog, openDialog, closeDialog }), [activeDialog, openDialog, closeDialog]);
  return <DialogContext.Provider value={value}>{children}</DialogContext.Provider>;
}
