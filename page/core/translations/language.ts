import { useQuery } from "@tanstack/react-query";
import { enUS, ptBR, type Locale } from "date-fns/locale";
import { apiClient, getStoredToken, sameSessionAs } from "../api";
import { queryClient } from "../query";
import { currentLanguage, setLocalLanguage as applyLanguage } from "./language-choice";
import { normaliseServiceLanguage } from "./languages";
import { i18n } from "./translations";

export { currentLanguage, rememberLanguage, serviceLanguage, setLocalLanguage } from "./language-choice";

export const LANG_QUERY_KEY = ["lang"] as const;

/** Switches the interface language and saves it on the service. */
export function changeLanguage(code: string): void {
  applyLanguage(code);
  queryClient.setQueryData(LANG_QUERY_KEY, code);
  void apiClient
    .post("/user-language", { language: code })
    .catch(() => undefined)
    .finally(() => {
      void queryClient.invalidateQueries({ queryKey: LANG_QUERY_KEY, exact: true });
    });
}

/** A change made on another device, as the user's channel announces it. */
export function applyRemoteLanguage(code: string): void {
  applyLanguage(code);
  queryClient.setQueryData(LANG_QUERY_KEY, code);
}

function languageFromAnswer(body: unknown): string {
  if (typeof body === "string") return body;
  if (body === null || typeof body !== "object") return "";
  const record = body as Record<string, unknown>;
  for (const field of ["language", "message"]) {
    if (typeof record[field] === "string") return record[field];
  }
  const preferences = record.preferences as Record<string, unknown> | undefined;
  return typeof preferences?.language === "string" ? preferences.language : "";
}

/** Reads the user's language from the service and makes it the interface language. */
export async function fetchUserLanguage(): Promise<string> {
  try {
    const asked = getStoredToken();
    const answer = await apiClient.get<unknown>("/user-language");
    const code = languageFromAnswer(answer.data).trim();
    // an answer to a session that has ended since is not applied
    if (code === "" || !sameSessionAs(asked)) return currentLanguage();
    const normalised = normaliseServiceLanguage(code);
    applyLanguage(normalised);
    return normalised;
  } catch {
    return currentLanguage();
  }
}

/**
 * The user's language as the service keeps it. The caller enables it only
 * while a user is signed in and the current company has settled.
 */
export function useUserLanguageQuery(enabled: boolean) {
  return useQuery({
    queryKey: LANG_QUERY_KEY,
    queryFn: fetchUserLanguage,
    enabled,
    staleTime: 5 * 60_000,
    refetchOnWindowFocus: false,
    refetchInterval: 240_000,
    refetchIntervalInBackground: false,
  });
}

/** The date library's locale for the interface language. */
export function dateLocaleFor(code: string | undefined): Locale {
  return code === "pt-BR" ? ptBR : enUS;
}

export function currentDateLocale(): Locale {
  return dateLocaleFor(i18n.language);
}
