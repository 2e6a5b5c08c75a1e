import { useMemo, type ReactNode } from "react";
import { useAuth } from "../auth";
import { useEnterpriseContext } from "../companies";
import { useUserLanguageQuery } from "../core/translations/language";
import { LanguageContext } from "../core/boot/language-context";
import { SplashScreen } from "../core/boot/SplashScreen";

/** Holds everything below it behind the splash until the user's language is first known. */
export function LanguageGate({ children }: { children: ReactNode }) {
  const { isAuthenticated } = useAuth();
  const { enterprise, isEnterpriseLoading } = useEnterpriseContext();
  const language = useUserLanguageQuery(isAuthenticated && !isEnterpriseLoading && Boolean(enterprise?.uuid));
  const langUser = typeof language.data === "string" && language.data ? language.data : "pt-BR";
  const value = useMemo(() => ({ langUser }), [langUser]);
  if (language.isFetching && language.data === undefined) return <SplashScreen />;
  return <LanguageContext.Provider value={value}>{children}</LanguageContext.Provider>;
}
