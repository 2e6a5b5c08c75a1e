import { useMemo } from "react";
import { useTheme } from "next-themes";
import { useAuth } from "../auth";
import { queryClient } from "../core/query";
import { useUserChannel, type PushHandlerMap } from "../core/push";
import { THEME_QUERY_KEY, isThemeChoice } from "../core/theme";
import { applyRemoteLanguage } from "../core/translations/language";

const HANDHELD = /iPhone|iPad|iPod|Android/i;

interface PresencePayload {
  status?: string;
  away_type?: string | null;
  dnd?: boolean;
}

interface ProfilePayload {
  data?: { name?: string; first_name?: string; last_name?: string };
}

interface PreferencePayload {
  data?: { type?: string; value?: unknown };
}

/** The frame's bindings on the signed-in user's own channel: presence, profile and preferences. */
export function useFramePushBindings(): void {
  const { user, updateUserContext } = useAuth();
  const { setTheme } = useTheme();

  const handlers = useMemo<PushHandlerMap>(() => {
    if (!user) return {};
    return {
      "presence.updated": (payload: PresencePayload) => {
        updateUserContext({
          ...user,
          status: payload.status ?? user.status,
          away_type: payload.away_type ?? null,
          dnd: payload.dnd ?? user.dnd,
        });
      },
      "user.profile.updated": (payload: ProfilePayload) => {
        const next = { ...user };
        for (const field of ["name", "first_name", "last_name"] as const) {
          const value = payload.data?.[field];
          if (value !== undefined) next[field] = value;
        }
        updateUserContext(next);
      },
      "user.preference.updated": (payload: PreferencePayload) => {
        const { type, value } = payload.data ?? {};
        if (typeof value !== "string") return;
        if (type === "theme") {
          if (HANDHELD.test(navigator.userAgent) || !isThemeChoice(value)) return;
          setTheme(value);
          queryClient.setQueryData(THEME_QUERY_KEY, value);
        } else if (type === "language") {
          applyRemoteLanguage(value);
        }
      },
    };
  }, [user, updateUserContext, setTheme]);

  useUserChannel(user?.id, handlers);
}
