import { createContext, useContext } from "react";
import type { Enterprise } from "./types";

export interface SwitchSplash {
  from: Enterprise | null;
  to: Enterprise;
}

export interface EnterpriseContextValue {
  enterprise: Enterprise | null;
  isEnterpriseLoading: boolean;
  setEnterpriseLoading: (loading: boolean) => void;
  applyEnterpriseState: (company: Enterprise) => Enterprise;
  /** Makes a listed company current and opens its home. */
  handleEnterpriseChange: (company: Enterprise) => void;
  clearEnterprise: () => void;
  switchSplash: SwitchSplash | null;
  triggerEnterpriseSwitchSplash: (from: Enterprise | null, to: Enterprise) => void;
}

export const EnterpriseContext = createContext<EnterpriseContextValue | null>(null);

export function useEnterpriseContext(): EnterpriseContextValue {
  const value = useContext(EnterpriseContext);
  if (!value) throw new Error("useEnterpriseContext deve ser usado dentro de EnterpriseProvider");
  return value;
}
