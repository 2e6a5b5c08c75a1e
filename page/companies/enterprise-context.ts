import { createContext, useContext } from "react";
import type { OnlineUser } from "./companies-api";
import type { CompanyGlance } from "./glance";
import type { Enterprise } from "./types";

export interface SwitchSplash {
  from: Enterprise | null;
  to: Enterprise;
  fromGlance: CompanyGlance | null;
  toGlance: CompanyGlance;
}

export interface EnterpriseContextValue {
  enterprise: Enterprise | null;
  isEnterpriseLoading: boolean;
  setEnterpriseLoading: (loading: boolean) => void;
  /** A switch the user chose is running (for ten seconds at most). */
  isManualEnterpriseSwitching: boolean;
  setIsManualEnterpriseSwitching: (switching: boolean) => void;
  beginManualEnterpriseSwitch: (companyId: number | string | null | undefined) => void;
  applyEnterpriseState: (company: Enterprise) => Enterprise;
  /** Makes a company current (or none) and refreshes it from the service. */
  handleEnterpriseChange: (company: Enterprise | null) => void;
  refreshEnterprise: () => Promise<void>;
  /** Replaces the state only. */
  setEnterprise: (company: Enterprise | null) => void;
  updateEnterpriseContext: (changes: Partial<Enterprise>) => void;
  clearEnterprise: () => void;
  onlineUsers: OnlineUser[];
  switchSplash: SwitchSplash | null;
  triggerEnterpriseSwitchSplash: (from: Enterprise | null, to: Enterprise) => void;
}

export const EnterpriseContext = createContext<EnterpriseContextValue | null>(null);

export function useEnterpriseContext(): EnterpriseContextValue {
  const value = useContext(EnterpriseContext);
  if (!value) throw new Error("useEnterpriseContext deve ser usado dentro de EnterpriseProvider");
  return value;
}

/** The context, or null outside the provider. */
export function useOptionalEnterpriseContext(): EnterpriseContextValue | null {
  return useContext(EnterpriseContext);
}
