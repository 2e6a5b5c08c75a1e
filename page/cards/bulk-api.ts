// Actions on many cards at once run on the service as jobs: one call starts
// the job, and its end arrives by push on the user channel or by polling.
import { z } from "zod";
import { apiClient, type ApiRequestOptions } from "../core/api";
import { serverIdOf } from "./card-record";

/** Which cards: an explicit list, or everything a column view shows. */
export type BulkScope =
  | { card_ids: Array<number | string> }
  | { pipeline_id: number; filters: Record<string, unknown> };

const startSchema = z.looseObject({
  bulk_action_id: z.number(),
  card_count: z.number().optional(),
  seq: z.union([z.number(), z.string()]).optional(),
});
export type BulkStart = z.infer<typeof startSchema>;

type BulkCall = (payload: Record<string, unknown>, options?: ApiRequestOptions) => Promise<BulkStart>;

const dataOf = (body: unknown) => {
  const record = (body ?? {}) as { data?: unknown };
  return record.data !== undefined && typeof record.data === "object" ? record.data : body;
};

/** The start answer, with the change number the body carries beside its `data`. */
const call =
  (method: "post" | "put", path: string): BulkCall =>
  async (payload, options) => {
    const body = (await apiClient[method](path, payload, options)).data as { seq?: unknown } | undefined;
    const start = startSchema.parse(dataOf(body));
    return body?.seq !== undefined && start.seq === undefined ? { ...start, seq: startSchema.shape.seq.parse(body.seq) } : start;
  };

const NOTHING_SENT: BulkStart = { card_count: 0, bulk_action_id: -1 };

/** Temporary rows (ids not above 0) are not on the service; a list of only those sends nothing. */
export const bulkDeleteCards: BulkCall = async (payload, options) => {
  if (!Array.isArray(payload.card_ids)) return call("post", "/card/bulk-delete")(payload, options);
  const ids = payload.card_ids.map(serverIdOf).filter((id): id is number => id !== undefined);
  if (ids.length === 0) {
    console.warn("[bulkDeleteCards] Skipping — no valid card_ids after filtering temp IDs");
    return NOTHING_SENT;
  }
  return call("post", "/card/bulk-delete")({ ...payload, card_ids: ids }, options);
};

export const bulkMoveEnvironment = call("put", "/card/bulk-move-environment");
export const bulkMoveSubtask = call("put", "/card/bulk-move-subtask");
export const bulkSetPriority = call("put", "/card/bulk-priority");
export const bulkSetDueDate = call("put", "/card/bulk-due-date");
export const bulkMergeResponsables = call("post", "/card/bulk-responsables");
export const bulkMergeLabels = call("post", "/card/bulk-labels");
export const bulkFinish = call("put", "/card/bulk-finish");

export const bulkOperationTable: Readonly<Record<string, BulkCall>> = {
  delete: bulkDeleteCards,
  moveEnvironment: bulkMoveEnvironment,
  moveSubtask: bulkMoveSubtask,
  setPriority: bulkSetPriority,
  setDueDate: bulkSetDueDate,
  mergeResponsables: bulkMergeResponsables,
  mergeLabels: bulkMergeLabels,
  setStatus: bulkFinish,
};

// ---- job status --------------------------------------------------------------------

export interface BulkSkip {
  card_id: number | string | null;
  reason: string | null;
}

export interface BulkActionStatus {
  bulk_action_id: number;
  action: string;
  succeeded_count: number;
  skipped_count: number;
  skipped: BulkSkip[];
  status: string;
  error_message: string | null;
}

export const FINAL_BULK_STATUSES = new Set(["completed", "failed"]);
export const isFinalBulkStatus = (status: unknown) => typeof status === "string" && FINAL_BULK_STATUSES.has(status);

const num = (v: unknown) => (typeof v === "number" && Number.isFinite(v) ? v : 0);
const textOrNull = (v: unknown) => (typeof v === "string" ? v : null);

/** The job record from a poll answer (wire names) or a push payload (page names). */
export function normaliseBulkStatus(raw: unknown, fallbackId = 0): BulkActionStatus {
  const r = (raw ?? {}) as Record<string, unknown>;
  const skipped = Array.isArray(r.skipped) ? r.skipped : [];
  return {
    bulk_action_id: num(r.id ?? r.bulk_action_id) || fallbackId,
    action: typeof r.action === "string" ? r.action : "",
    succeeded_count: num(r.succeeded ?? r.succeeded_count),
    skipped_count: num(r.skipped_count),
    skipped: skipped.map((s) => {
      const e = (s ?? {}) as Record<string, unknown>;
      const id = e.card_id ?? e.cardId ?? e.id ?? null;
      return {
        card_id: typeof id === "number" || typeof id === "string" ? id : null,
        reason: textOrNull(e.reason ?? e.message ?? e.error),
      };
    }),
    status: typeof r.status === "string" ? r.status : "",
    error_message: textOrNull(r.error_message),
  };
}

export async function fetchBulkAction(id: number): Promise<unknown> {
  return dataOf((await apiClient.get(`/bulk-actions/${id}`)).data);
}

export const BULK_POLL_INTERVAL_MS = 8000;
export const BULK_MAX_POLLS = 225;
const EARLY_KEPT = 20;

const timerSleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

export interface BulkWaitOptions {
  fetch?: (id: number) => Promise<unknown>;
  sleep?: (ms: number) => Promise<void>;
}

/**
 * Waiters for running jobs, one per job id. The first final answer wins,
 * whether it comes by push or by poll; a push that reports a job still
 * running only tells that it runs.
 */
export class BulkActionWaiters {
  private readonly waiters = new Map<number, (status: BulkActionStatus) => void>();
  /**
   * Ends that came before anyone waited: a short job finishes by push before
   * its start answer has reached the page, and the wait then begins with it.
   */
  private readonly early = new Map<number, BulkActionStatus>();
  private readonly fetch: (id: number) => Promise<unknown>;
  private readonly sleep: (ms: number) => Promise<void>;

  constructor(options: BulkWaitOptions = {}) {
    this.fetch = options.fetch ?? fetchBulkAction;
    this.sleep = options.sleep ?? timerSleep;
  }

  awaitBulkAction(id: number): Promise<BulkActionStatus> {
    const arrived = this.early.get(id);
    if (arrived) {
      this.early.delete(id);
      return Promise.resolve(arrived);
    }
    return new Promise((resolve) => {
      const settle = (status: BulkActionStatus) => {
        if (this.waiters.get(id) !== settle) return;
        this.waiters.delete(id);
        resolve(status);
      };
      this.waiters.set(id, settle);
      void this.poll(id, settle);
    });
  }

  private async poll(id: number, settle: (status: BulkActionStatus) => void): Promise<void> {
    const waiting = () => this.waiters.get(id) === settle;
    for (let i = 0; i < BULK_MAX_POLLS; i++) {
      await this.sleep(BULK_POLL_INTERVAL_MS);
      if (!waiting()) return;
      try {
        const status = normaliseBulkStatus(await this.fetch(id), id);
        if (isFinalBulkStatus(status.status)) return settle(status);
      } catch {
        // a failed poll is followed by the next one
      }
    }
    if (waiting()) {
      settle({ bulk_action_id: id, action: "", succeeded_count: 0, skipped_count: 0, skipped: [], status: "failed", error_message: null });
    }
  }

  /** The `card.bulk_action.completed` handler of the user channel. */
  resolveBulkActionFromPush(payload: unknown): void {
    const id = serverIdOf((payload as { bulk_action_id?: unknown } | null)?.bulk_action_id);
    if (id === undefined) return;
    const status = normaliseBulkStatus(payload, id);
    if (!isFinalBulkStatus(status.status)) return;
    const waiter = this.waiters.get(id);
    if (waiter) return waiter(status);
    this.early.set(id, status);
    // only the latest few: a job nobody here started is never waited for
    for (const old of this.early.keys()) {
      if (this.early.size <= EARLY_KEPT) break;
      this.early.delete(old);
    }
  }

  get waiting(): number {
    return this.waiters.size;
  }
}

/** The page's waiters; the user channel's push handler feeds them. */
export const bulkActionWaiters = new BulkActionWaiters();
export const awaitBulkAction = (id: number) => bulkActionWaiters.awaitBulkAction(id);
export const resolveBulkActionFromPush = (payload: unknown) => bulkActionWaiters.resolveBulkActionFromPush(payload);

