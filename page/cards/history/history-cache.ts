// Writes into a card's cached history that keep a read of it still owed.
import type { QueryClient } from "@tanstack/react-query";
import { cardHistoryKey } from "./history-record";

/**
 * Rewrites the cached history as `update` says. Data put in marks the list
 * fresh, yet a seeded or pushed entry never stands for the whole list: a read
 * still owed (a change of this tab, a new subscription) stays owed, and is made
 * as soon as the history shows, or at once when it shows already.
 */
export function rewriteCardHistory(client: QueryClient, uuid: string, update: (list: unknown) => unknown): void {
  const key = cardHistoryKey(uuid);
  const owed = client.getQueryState(key)?.isInvalidated ?? false;
  client.setQueryData(key, update);
  if (owed) void client.invalidateQueries({ queryKey: key, exact: true, refetchType: "active" });
}
