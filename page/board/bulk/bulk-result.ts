// How a bulk job ended, as the list reads it: which of the asked cards went
// through and which were skipped, each with a text for the user.
import type { BulkActionStatus, BulkStart } from "../../cards";

export interface BulkFailure {
  id: number;
  message: string;
}

export interface BulkActionResult {
  requested_ids: number[];
  /** Known successes; empty for a whole column and whenever skips cannot be matched to ids. */
  success_ids: number[];
  failed: BulkFailure[];
  /** The job's own count; undefined when the outcome lacks it (the toasts then count `success_ids`). */
  success_count: number | undefined;
}

export const SKIP_TEXTS: Readonly<Record<string, string>> = {
  not_found: "Tarefa não encontrada.",
  no_permission: "Sem permissão para essa tarefa.",
};
export const SKIP_FALLBACK = "Não foi possível processar.";
export const TRY_AGAIN = "Tentar Novamente";

export interface ReadOptions {
  isBroadScope?: boolean;
  fallbackErrorMessage?: string;
}

const numericId = (value: unknown): number | undefined => {
  const n = typeof value === "string" && value.trim() !== "" ? Number(value) : value;
  return typeof n === "number" && Number.isFinite(n) ? n : undefined;
};

/**
 * The result of a job from its start answer and its final status. No job
 * (nothing sent, or the outbox put the action off) is a result with nothing
 * in it.
 */
export function readBulkResult(
  start: BulkStart | null | undefined,
  status: BulkActionStatus | null,
  requestedIds: readonly number[],
  options: ReadOptions = {},
): BulkActionResult {
  const requested = [...requestedIds];
  const jobId = numericId(start?.bulk_action_id);
  if (jobId === undefined || jobId <= 0 || !status) return { requested_ids: requested, success_ids: [], failed: [], success_count: 0 };
  const skippedList = status.skipped ?? [];
  const skipped = status.skipped_count || skippedList.length;
  if (status.status === "failed" && skipped === 0) {
    const message = status.error_message || options.fallbackErrorMessage || TRY_AGAIN;
    return { requested_ids: requested, success_ids: [], failed: requested.map((id) => ({ id, message })), success_count: 0 };
  }
  const count = typeof status.succeeded_count === "number" ? status.succeeded_count : undefined;
  if (skipped === 0) return { requested_ids: requested, success_ids: options.isBroadScope ? [] : requested, failed: [], success_count: count };
  let unmatched = false;
  const failed = skippedList.flatMap((entry) => {
    const id = numericId(entry.card_id);
    if (id === undefined) {
      unmatched = true;
      return [];
    }
    return [{ id, message: SKIP_TEXTS[entry.reason ?? ""] ?? SKIP_FALLBACK }];
  });
  const failedIds = new Set(failed.map((f) => f.id));
  const success = options.isBroadScope || unmatched ? [] : requested.filter((id) => !failedIds.has(id));
  return { requested_ids: requested, success_ids: success, failed, success_count: count };
}

/** The ids the user may retry on: the ones the job named as failed. */
export const failedIdsOf = (result: BulkActionResult) => result.failed.map((f) => f.id);
