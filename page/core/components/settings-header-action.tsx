import { createContext, useContext, useMemo, useState, type ReactNode } from "react";

interface SlotValue {
  slot: HTMLElement | null;
  setSlot: (element: HTMLElement | null) => void;
}

const NO_SLOT: SlotValue = { slot: null, setSlot: () => undefined };

/** The place in a settings frame's phone header where a page puts its main action. */
export const SettingsHeaderActionContext = createContext<SlotValue>(NO_SLOT);

export function SettingsHeaderActionProvider({ children }: { children: ReactNode }) {
  const [slot, setSlot] = useState<HTMLElement | null>(null);
  const value = useMemo(() => ({ slot, setSlot }), [slot]);
  return <SettingsHeaderActionContext.Provider value={value}>{children}</SettingsHeaderActionContext.Provider>;
}

export function useSettingsHeaderAction(): SlotValue {
  return useContext(SettingsHeaderActionContext);
}
