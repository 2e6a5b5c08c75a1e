// Refreshes of the trash that follow other people's deletions and restores.
// A bulk delete arrives as one event per card; refetching every loaded page
// of every open list for each would cost pages × events requests, so the
// events of a burst mark the lists stale at once and refetch them once when
// the burst goes quiet (under a steady stream, every 5 s), never
// while an earlier refetch of them is still running.
import type { QueryClient } from "@tanstack/react-query";
import { trashQueryKey } from "./trash-keys";

export const TRASH_REFRESH_QUIET_MS = 250;
export const TRASH_REFRESH_MAX_WAIT_MS = 5_000;

interface Pending {
  quiet: ReturnType<typeof setTimeout>;
  cap: ReturnType<typeof setTimeout>;
}

const pending = new WeakMap<QueryClient, Map<string, Pending>>();

function flush(client: QueryClient, uuid: string): void {
  const waiting = pending.get(client)?.get(uuid);
  if (!waiting) return;
  // a refetch still running is left to finish (cancelling it would start all its pages again); this one follows it
  if (client.isFetching({ queryKey: trashQueryKey(uuid) }) > 0) {
    clearTimeout(waiting.quiet);
    waiting.quiet = setTimeout(() => flush(client, uuid), TRASH_REFRESH_QUIET_MS);
    return;
  }
  clearTimeout(waiting.quiet);
  clearTimeout(waiting.cap);
  pending.get(client)?.delete(uuid);
  void client.invalidateQueries({ queryKey: trashQueryKey(uuid) });
}

/** Asks for one refresh of the company's trash at the end of the current burst. */
export function scheduleTrashRefresh(client: QueryClient, companyUuid: string | null | undefined): void {
  const uuid = String(trashQueryKey(companyUuid)[1]);
  let byCompany = pending.get(client);
  if (!byCompany) pending.set(client, (byCompany = new Map()));
  const waiting = byCompany.get(uuid);
  // marks them stale without fetching, so a screen that mounts meanwhile loads fresh data
  void client.invalidateQueries({ queryKey: trashQueryKey(uuid), refetchType: "none" });
  if (waiting) {
    clearTimeout(waiting.quiet);
    waiting.quiet = setTimeout(() => flush(client, uuid), TRASH_REFRESH_QUIET_MS);
    return;
  }
  byCompany.set(uuid, {
    quiet: setTimeout(() => flush(client, uuid), TRASH_REFRESH_QUIET_MS),
    cap: setTimeout(() => flush(client, uuid), TRASH_REFRESH_MAX_WAIT_MS),
  });
}
