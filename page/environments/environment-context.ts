import { createContext, useContext, type SetStateAction } from "react";
import type { Environment, ViewOption } from "./environment";

export interface EnvironmentContextValue {
  environment: Environment | null;
  handleEnvironmentChange: (next: Environment) => void;
  isDirty: boolean;
  setIsDirty: (dirty: boolean) => void;
  setEnvironment: (next: SetStateAction<Environment | null>) => void;
  refreshEnvironment: () => Promise<void>;
  isRouteEnvironmentResolving: boolean;
  updateFieldVisibility: (field: string, viewOption: ViewOption, level?: number) => void;
  getLevelFieldVisibility: (field: string, level?: number) => ViewOption | undefined;
  isChatOpen: boolean;
  setChatOpen: (open: boolean) => void;
  /** Set where the environment is seen from another screen: its settings are read here, never written. */
  settingsReadOnly?: boolean;
}

export const EnvironmentContext = createContext<EnvironmentContextValue | null>(null);

export function useEnvironmentContext(): EnvironmentContextValue {
  const value = useContext(EnvironmentContext);
  if (!value) throw new Error("useEnvironmentContext must be used within an EnvironmentProvider");
  return value;
}
