import { cancelRefetches } from "../../core/query";
import { useInfiniteQuery, useMutation, useQuery, useQueryClient, type InfiniteData, type QueryClient } from "@tanstack/react-query";
import { apiClient } from "../../core/api";
import { useOptionalEnterpriseContext } from "../../companies";
import { channelRowSchema, normalisePreferences, type ChannelRow, type DndSchedule, type NotificationLevel, type NotificationPreferences } from "./preference-records";

export const PREFERENCES_KEY = ["notification-preferences"] as const;
export const CHANNELS_KEY = ["notification-channels"] as const;
const STALE_MS = 5 * 60_000;
const CHANNELS_PER_PAGE = 20;

export type PreferencesPatch = Partial<Omit<NotificationPreferences, "dnd" | "master_enabled" | "default_level">> & { dnd?: Partial<DndSchedule> };

interface ChannelsPage {
  rows: ChannelRow[];
  current_page: number;
  last_page: number;
}

export const preferenceCalls = {
  async read(): Promise<{ notifications?: unknown }> {
    const answer = await apiClient.get<{ data?: { notifications?: unknown } }>("/user-preferences");
    return answer.data?.data ?? {};
  },
  async channels(page: number): Promise<ChannelsPage> {
    const answer = await apiClient.get<{ data?: { channels?: { data?: unknown[]; meta?: { current_page?: number; last_page?: number } } } }>("/user-preferences", {
      params: { channels_page: page, channels_per_page: CHANNELS_PER_PAGE },
    });
    const channels = answer.data?.data?.channels;
    if (!channels) return { rows: [], current_page: 1, last_page: 1 };
    const rows = (channels.data ?? []).flatMap((row) => {
      const parsed = channelRowSchema().safeParse(row);
      return parsed.success ? [parsed.data] : [];
    });
    return { rows, current_page: channels.meta?.current_page ?? page, last_page: channels.meta?.last_page ?? page };
  },
  save: (patch: PreferencesPatch) => apiClient.post("/user-preferences", { notifications: patch }).then(() => undefined),
  snoozeReminder: () => apiClient.post("/user-preferences/snooze-reminder", {}).then(() => undefined),
  setChatLevel: (chatId: string | number, level: NotificationLevel) => apiClient.put(`/chats/${chatId}/notification-level`, { level }).then(() => undefined),
  setManualDnd: (dnd: boolean) => apiClient.post("/presence/dnd", { dnd }).then(() => undefined),
};

export const snoozeNotificationReminder = preferenceCalls.snoozeReminder;

/** The preferences in the cache now; undefined until they arrive. */
export function cachedNotificationPreferences(queryClient: QueryClient): NotificationPreferences | undefined {
  const data = queryClient.getQueryData<{ notifications?: unknown }>(PREFERENCES_KEY);
  return data ? normalisePreferences(data.notifications) : undefined;
}

/** The cached preferences; undefined until they arrive (and without a company). */
export function useNotificationPreferences(): NotificationPreferences | undefined {
  const company = useOptionalEnterpriseContext()?.enterprise;
  const query = useQuery({
    queryKey: PREFERENCES_KEY,
    queryFn: preferenceCalls.read,
    staleTime: STALE_MS,
    enabled: Boolean(company),
  });
  return query.data ? normalisePreferences(query.data.notifications) : undefined;
}

export function useUpdateNotificationPreferences() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: preferenceCalls.save,
    onSuccess: (_answer, patch) => {
      queryClient.setQueryData<{ notifications?: unknown }>(PREFERENCES_KEY, (cached) => {
        const stored = (cached?.notifications ?? {}) as Record<string, unknown>;
        const dnd = patch.dnd ? { ...((stored.dnd as Record<string, unknown> | undefined) ?? {}), ...patch.dnd } : stored.dnd;
        return { ...cached, notifications: { ...stored, ...patch, ...(dnd === undefined ? {} : { dnd }) } };
      });
    },
  });
}

export function useNotificationChannels() {
  return useInfiniteQuery({
    queryKey: CHANNELS_KEY,
    queryFn: ({ pageParam }) => preferenceCalls.channels(pageParam),
    initialPageParam: 1,
    getNextPageParam: (last) => (last.current_page < last.last_page ? last.current_page + 1 : undefined),
    staleTime: STALE_MS,
  });
}

/** Sets one chat's level, showing it at once in the channel rows and putting them back on failure. */
export function useChatNotificationLevel() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: ({ chatId, level }: { chatId: string; level: NotificationLevel }) => preferenceCalls.setChatLevel(chatId, level),
    onMutate: async ({ chatId, level }) => {
      await cancelRefetches(queryClient, CHANNELS_KEY);
      const before = queryClient.getQueryData<InfiniteData<ChannelsPage>>(CHANNELS_KEY);
      if (before) {
        queryClient.setQueryData<InfiniteData<ChannelsPage>>(CHANNELS_KEY, {
          ...before,
          pages: before.pages.map((page) => ({ ...page, rows: page.rows.map((row) => (row.id === chatId ? { ...row, notification_level: level } : row)) })),
        });
      }
      return { before };
    },
    onError: (_error, _vars, context) => {
      if (context?.before) queryClient.setQueryData(CHANNELS_KEY, context.before);
    },
  });
}
