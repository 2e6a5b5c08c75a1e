// What the sidebar does about refused outbox actions: names the oldest one,
// announces each new failure once, cleans the table once everything is
// settled, and carries the retry and cancel choices.
import { useCallback, useEffect, useRef, useState } from "react";
import { localDb, type LocalDatabase } from "../../core/db";
import { toast } from "../../core/ui/toast";
import { cancelFailedAction, queueClean, retryFailedAction, type PendingAction } from "../../outbox";
import { resolveActionNames } from "./action-names";
import { failureDescription, failureTitle } from "./failure-texts";
import type { OutboxSummary } from "./outbox-summary";

export const CLEAN_DELAY_MS = 800;

export interface OutboxOperations {
  retry: (id: string) => Promise<void>;
  cancel: (id: string) => Promise<void>;
  clean: () => Promise<unknown>;
}

const PAGE_OPERATIONS: OutboxOperations = { retry: retryFailedAction, cancel: cancelFailedAction, clean: queueClean };

export interface ShownFailure {
  action: PendingAction;
  title: string;
  description: string;
}

const keyOf = (action: PendingAction) => `${action.id}:${action.error ?? ""}`;

export function useOutboxFailures(summary: OutboxSummary, operations: OutboxOperations = PAGE_OPERATIONS, db: LocalDatabase = localDb) {
  const { blocking, total, resolved } = summary;
  const [failure, setFailure] = useState<{ key: string; shown: ShownFailure } | null>(null);
  const [dialog, setDialog] = useState<{ id: string | null; open: boolean; canceling: boolean }>({ id: null, open: false, canceling: false });
  const announced = useRef(new Set<string>());
  const seenBlocking = useRef(new Set<string>());

  // everything settled: the table is emptied a moment later, unless the counts move meanwhile
  useEffect(() => {
    if (total === 0 || total !== resolved) return;
    const timer = setTimeout(() => void operations.clean().catch(() => undefined), CLEAN_DELAY_MS);
    return () => clearTimeout(timer);
  }, [total, resolved, operations]);

  /** A dialog for a change made offline (with a toast too when it fails again), a toast otherwise; once per failure. */
  const announce = (shown: ShownFailure) => {
    const key = keyOf(shown.action);
    if (announced.current.has(key)) return;
    announced.current.add(key);
    const failedBefore = seenBlocking.current.has(shown.action.id);
    seenBlocking.current.add(shown.action.id);
    if (shown.action.waitedForNetwork) {
      setDialog({ id: shown.action.id, open: true, canceling: false });
      if (failedBefore) toast.error(shown.description, { id: `outbox-failure:${key}` });
    } else {
      toast.error(shown.description, { id: `outbox-failure:${key}` });
    }
  };

  // names come from the local tables; the texts, and the one announcement of each failure, wait for them
  const blockingKey = blocking ? keyOf(blocking) : null;
  useEffect(() => {
    if (!blocking) return;
    let live = true;
    void resolveActionNames(db, blocking).then((names) => {
      if (!live) return;
      const shown = { action: blocking, title: failureTitle(blocking, names), description: failureDescription(blocking, names) };
      setFailure({ key: keyOf(blocking), shown });
      announce(shown);
    });
    return () => {
      live = false;
    };
    // the key holds what matters of the action: its id and its error
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [blockingKey, db]);

  const shown = failure && failure.key === blockingKey ? failure.shown : null;

  const blockingId = blocking?.id ?? null;
  const state = dialog.id === blockingId ? dialog : { id: blockingId, open: false, canceling: false };

  const retry = useCallback(() => {
    if (!shown) return;
    setDialog({ id: shown.action.id, open: false, canceling: false });
    void operations.retry(shown.action.id).catch(() => undefined);
  }, [shown, operations]);

  const cancel = useCallback(() => {
    if (!shown) return;
    setDialog({ id: shown.action.id, open: false, canceling: true });
    toast.error(shown.description);
    void operations.cancel(shown.action.id).catch(() => undefined);
  }, [shown, operations]);

  const setOpen = useCallback((open: boolean) => setDialog((now) => ({ ...now, id: blockingId, open })), [blockingId]);

  return { shown, dialogOpen: state.open, canceling: state.canceling, setDialogOpen: setOpen, retry, cancel };
}
