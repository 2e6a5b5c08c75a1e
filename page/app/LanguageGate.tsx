import { useMemo, useState, type ReactNode } from "react";
import { useAuth } from "../auth";
import { useEnterpriseContext } from "../companies";
import { useUserLanguageQuery } from "../core/translations/language";
import { LanguageContext } from "../core/boot/language-context";
import { SplashScreen } from "../core/boot/SplashScreen";

/**
 * Holds everything below it behind the splash until the user's language is
 * first known. Once shown, the tree is never swapped for the splash again: the
 * language is asked for only after the company loads, and unmounting then would
 * throw away the page the person is already using (an open dialog, a form).
 */
export function LanguageGate({ children }: { children: ReactNode }) {
  const [shown, setShown] = useState(false);
  const { isAuthenticated } = useAuth();
  const { enterprise, isEnterpriseLoading } = useEnterpriseContext();
  const language = useUserLanguageQuery(isAuthenticated && !isEnterpriseLoading && Boolean(enterprise?.uuid));
  const langUser = typeof language.data === "string" && language.data ? language.data : "pt-BR";
  const value = useMemo(() => ({ langUser }), [langUser]);
  const holding = !shown && language.isFetching && language.data === undefined;
  // Remembered while rendering, so the very render that shows the tree already counts.
  if (!shown && !holding) setShown(true);
  if (holding) return <SplashScreen />;
  return <LanguageContext.Provider value={value}>{children}</LanguageContext.Provider>;
}
