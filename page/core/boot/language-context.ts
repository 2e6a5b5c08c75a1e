import { createContext, useContext } from "react";

export interface LanguageContextValue {
  langUser: string;
}

export const LanguageContext = createContext<LanguageContextValue | null>(null);

export function useLanguageContext(): LanguageContextValue {
  const value = useContext(LanguageContext);
  if (!value) throw new Error("useLanguageContext must be used within a LanguageGate");
  return value;
}
