import { useCallback } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useEnvironmentChannel, type ChannelId } from "../../core/push";
import { fetchCardHistory } from "../card-api";
import { cardHistoryKey, looksLikeUuid, parseHistory } from "./history-record";

const NOT_FOUND = /404|not found/i;

/**
 * The card's history, newest first. The details read seeds it and pushed
 * entries are put first; the service is asked for the whole list once the
 * person wants more (`fetchAll`) or after a change of this tab invalidated it
 * (the service tells other tabs, not the one that made the change).
 */
export function useCardHistory(uuid: string | null | undefined, options: { enabled?: boolean; fetchAll?: boolean } = {}) {
  const key = cardHistoryKey(uuid ?? "");
  const invalidated = useQueryClient().getQueryState(key)?.isInvalidated ?? false;
  const query = useQuery({
    queryKey: key,
    queryFn: () => fetchCardHistory(uuid!.trim()),
    select: parseHistory,
    // the seed of the details read is never the whole list: asking for more always fetches
    enabled: (options.enabled ?? true) && looksLikeUuid(uuid) && ((options.fetchAll ?? false) || invalidated),
    refetchOnWindowFocus: false,
    retry: (count, error) => count < 2 && !NOT_FOUND.test(error instanceof Error ? error.message : String(error)),
  });
  // read so that an invalidation renders again (and the read above turns the query on)
  void query.isStale;
  return query;
}

/**
 * After every subscription of the card's environment channel while the history
 * shows: entries written before it was confirmed, which no push brought, are
 * read again.
 */
export function useHistoryCatchUp(uuid: string | null | undefined, companyId: ChannelId, environmentId: ChannelId, enabled: boolean): void {
  const client = useQueryClient();
  const run = useCallback(() => {
    if (enabled && looksLikeUuid(uuid)) void client.invalidateQueries({ queryKey: cardHistoryKey(uuid), exact: true });
  }, [client, uuid, enabled]);
  useEnvironmentChannel(enabled ? companyId : null, environmentId, {}, { onSubscribed: run });
}
