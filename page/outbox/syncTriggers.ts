// When the sync runs: once the first screen is painted, on becoming visible, on
// `online`, when the push connection is back, and 800 ms after the last answer
// that carried a newer seq.
import { firstScreenPainted } from "../core/boot/first-screen";
import { onWindowEvent } from "../core/events";
import { useEffect } from "react";
import type { QueryClient } from "@tanstack/react-query";
import type { OutboxEngine } from "./engine";
import type { SyncEngine } from "./sync";

export const NEWER_SEQ_DELAY_MS = 800;
export const SYNC_REFETCH_ROOTS = ["environment-board", "pipeline-cards-by-column", "pipelines-cards", "cardDataV2"];

/** The refetch handler: the board families invalidated one after the other. */
export function boardRefetcher(queryClient: QueryClient): () => Promise<void> {
  return async () => {
    for (const root of SYNC_REFETCH_ROOTS) await queryClient.invalidateQueries({ queryKey: [root] });
  };
}

/**
 * The first sync waits for `firstRun`, by default the first screen's paint: started with the page, its
 * requests, writes and "Sincronizando…" toast (whose height the toaster measures, laying out the half-built
 * page) went in the middle of the first screen's work.
 */
export function installSyncTriggers(
  sync: SyncEngine,
  outbox: OutboxEngine,
  refetch: () => Promise<void>,
  firstRun: Promise<void> = firstScreenPainted(),
): () => void {
  sync.setFullRefetchHandler(refetch);
  const run = () => void sync.sync();
  let timer: ReturnType<typeof setTimeout> | undefined;
  const onVisible = () => {
    if (document.visibilityState === "visible") run();
  };
  const unsubscribe = outbox.serverSeq.onNewer(() => {
    clearTimeout(timer);
    timer = setTimeout(run, NEWER_SEQ_DELAY_MS);
  });
  document.addEventListener("visibilitychange", onVisible);
  window.addEventListener("online", run);
  const stopOnReconnect = onWindowEvent("vorn:ws-reconnected", run);
  let removed = false;
  void firstRun.then(() => {
    if (!removed) run();
  });
  return () => {
    removed = true;
    clearTimeout(timer);
    unsubscribe();
    document.removeEventListener("visibilitychange", onVisible);
    window.removeEventListener("online", run);
    stopOnReconnect();
    sync.setFullRefetchHandler(undefined);
  };
}

/** A window `online` event starts an outbox run. */
export function installOnlineRun(outbox: OutboxEngine): () => void {
  const run = () => void outbox.queueRun();
  window.addEventListener("online", run);
  return () => window.removeEventListener("online", run);
}

export function useSyncTriggersOf(sync: SyncEngine, outbox: OutboxEngine, queryClient: QueryClient): void {
  useEffect(() => installSyncTriggers(sync, outbox, boardRefetcher(queryClient)), [sync, outbox, queryClient]);
}
