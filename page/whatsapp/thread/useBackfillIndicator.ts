import { useEffect, useState } from "react";

/** The longest the history indicator stays, even if the service still reports the import. */
export const BACKFILL_INDICATOR_MS = 40_000;

/** Whether to show "Carregando histórico de mensagens...": while importing, for at most 40 s per start or selection. */
export function useBackfillIndicator(backfilling: boolean, selection: string | null): boolean {
  const [expiredFor, setExpiredFor] = useState<string | null>(null);
  const key = `${selection ?? ""}`;
  useEffect(() => {
    if (!backfilling) return;
    const timer = setTimeout(() => setExpiredFor(key), BACKFILL_INDICATOR_MS);
    return () => {
      clearTimeout(timer);
      setExpiredFor(null);
    };
  }, [backfilling, key]);
  return backfilling && expiredFor !== key;
}
