import { useQuery } from "@tanstack/react-query";
import { useTheme } from "next-themes";
import { flushSync } from "react-dom";
import { apiClient, getStoredToken, sameSessionAs } from "../api";
import { queryClient } from "../query";
import { THEME_QUERY_KEY, themeFromAnswer, type ThemeChoice } from "./theme-choice";

/** Saves the choice on the service and in the cache; it does not apply it. */
export function changeTheme(choice: ThemeChoice): void {
  queryClient.setQueryData(THEME_QUERY_KEY, choice);
  void apiClient.post("/user-theme", { theme: choice }).catch(() => undefined);
}

/**
 * The theme as the service keeps it, applied when it answers. The caller
 * enables it only while a user is signed in with a current company.
 */
export function useThemeQuery(enabled: boolean) {
  const { setTheme } = useTheme();
  return useQuery({
    queryKey: THEME_QUERY_KEY,
    queryFn: async (): Promise<ThemeChoice> => {
      const asked = getStoredToken();
      const answer = await apiClient.get<unknown>("/user-theme");
      const choice = themeFromAnswer(answer.data);
      if (sameSessionAs(asked)) setTheme(choice);
      return choice;
    },
    enabled,
    staleTime: 5 * 60_000,
    refetchOnWindowFocus: false,
  });
}

/** Runs a page change inside a view transition when the browser offers one and motion is welcome. */
export function withViewTransition(change: () => void): void {
  const reduced = window.matchMedia?.("(prefers-reduced-motion: reduce)").matches ?? false;
  if (typeof document.startViewTransition !== "function" || reduced) {
    change();
    return;
  }
  document.startViewTransition(() => {
    flushSync(change);
  });
}

/** Applies a pushed theme change unless the page runs on a phone or tablet browser. */
export function shouldApplyRemoteTheme(userAgent: string = navigator.userAgent): boolean {
  return !/iPhone|iPad|iPod|Android/i.test(userAgent);
}
