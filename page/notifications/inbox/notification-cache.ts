import type { InfiniteData, QueryClient, QueryKey } from "@tanstack/react-query";
import { notificationKeys } from "./notification-api";
import type { NotificationPage, NotificationRecord } from "./records";

type Cached = NotificationPage | InfiniteData<NotificationPage> | undefined;

const isInfinite = (data: Cached): data is InfiniteData<NotificationPage> => data !== undefined && "pages" in data;

function mapRecords(data: Cached, change: (record: NotificationRecord) => NotificationRecord): Cached {
  if (!data) return data;
  const page = (p: NotificationPage) => {
    const rows = p.data.map(change);
    return rows.some((row, i) => row !== p.data[i]) ? { ...p, data: rows } : p;
  };
  if (isInfinite(data)) {
    const pages = data.pages.map(page);
    return pages.some((p, i) => p !== data.pages[i]) ? { ...data, pages } : data;
  }
  return page(data);
}

export function cachedRecords(client: QueryClient): NotificationRecord[] {
  return client.getQueriesData<Cached>({ queryKey: notificationKeys.all }).flatMap(([, data]) => {
    if (!data) return [];
    return isInfinite(data) ? data.pages.flatMap((p) => p.data) : data.data;
  });
}

/**
 * Marks one record (or every record) read in every cached notification list,
 * answering what the touched lists held before.
 */
export function markReadInCache(client: QueryClient, id: number | "all"): [QueryKey, unknown][] {
  const before: [QueryKey, unknown][] = [];
  for (const [key, data] of client.getQueriesData<Cached>({ queryKey: notificationKeys.all })) {
    const next = mapRecords(data, (record) => (!record.verified && (id === "all" || record.id === id) ? { ...record, verified: true } : record));
    if (next === data) continue;
    before.push([key, data]);
    client.setQueryData(key, next);
  }
  return before;
}

export function restoreCache(client: QueryClient, before: [QueryKey, unknown][]): void {
  for (const [key, data] of before) client.setQueryData(key, data);
}

export const invalidateNotifications = (client: QueryClient) => client.invalidateQueries({ queryKey: notificationKeys.all });

const SOON_MS = 400;
let soonTimer: ReturnType<typeof setTimeout> | undefined;

/** Push events come in bursts: one refresh 400 ms after the last of them. */
export function invalidateNotificationsSoon(client: QueryClient): void {
  clearTimeout(soonTimer);
  soonTimer = setTimeout(() => {
    soonTimer = undefined;
    void invalidateNotifications(client);
  }, SOON_MS);
}
