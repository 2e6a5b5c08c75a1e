// The page root's outbox start-up, split in the steps the root calls in order.
import type { QueryClient } from "@tanstack/react-query";
import { localSessionUser, onLocalSessionChange } from "../core/db";
import { installDebugHandle } from "./debugHandle";
import { pageOutbox, pageSync } from "./pageOutbox";
import { installQueueEventEffects } from "./queueEffects";
import { registerStartupResources, type StartupHandlers } from "./startupResources";
import { boardRefetcher, installOnlineRun, installSyncTriggers, useSyncTriggersOf } from "./syncTriggers";

export interface OutboxStartOptions {
  queryClient: QueryClient;
  handlers?: StartupHandlers;
  debugExtras?: Record<string, unknown>;
}

/**
 * The first effect's outbox steps: debug handle, resources, clock, reset of
 * orphaned sends, first run. Resolves when the first run ends.
 */
export async function startOutbox({ queryClient, handlers, debugExtras }: OutboxStartOptions): Promise<void> {
  const outbox = pageOutbox();
  installDebugHandle({
    outbox,
    sync: pageSync(),
    queryClient,
    ...(debugExtras ? { extras: debugExtras } : {}),
  });
  registerStartupResources(outbox, handlers);
  await restoreOutboxClock();
  await resetSendingActions();
  await queueRun();
}

export const restoreOutboxClock = () => pageOutbox().restoreClock();
export const resetSendingActions = () => pageOutbox().resetSendingActions();
export const queueRun = () => pageOutbox().queueRun();

/**
 * Keeps `install`'s effect in place while a user is signed in: installed at
 * once when one is, removed at sign-out, installed again at the next sign-in.
 */
export function whileSignedIn(
  install: () => () => void,
  session: { user: () => string | null | undefined; onChange: (listener: (user: string | null) => void) => () => void } = {
    user: localSessionUser,
    onChange: onLocalSessionChange,
  },
): () => void {
  let remove: (() => void) | undefined;
  const follow = (user: string | null | undefined) => {
    if (typeof user === "string") remove ??= install();
    else {
      remove?.();
      remove = undefined;
    }
  };
  follow(session.user());
  const stop = session.onChange(follow);
  return () => {
    stop();
    remove?.();
  };
}

/**
 * Queue-event effects, sync triggers and the `online` run; answers one
 * function removing all three. The sync asks the service for the user's
 * changes, so its triggers live only while someone is signed in.
 */
export function installOutboxEffects(queryClient: QueryClient): () => void {
  const outbox = pageOutbox();
  const removers = [
    installQueueEventEffects(outbox, queryClient),
    whileSignedIn(() => installSyncTriggers(pageSync(), outbox, boardRefetcher(queryClient))),
    installOnlineRun(outbox),
  ];
  return () => removers.forEach((remove) => remove());
}

export function useSyncTriggers(queryClient: QueryClient): void {
  useSyncTriggersOf(pageSync(), pageOutbox(), queryClient);
}
