// The /sync answer, parsed once into what the apply step needs.
import type { ServerObject } from "../core/db";

export interface TableChanges {
  upserted: ServerObject[];
  deleted: number[];
}

export type SyncPlan =
  | { kind: "full"; seq: number }
  | { kind: "changes"; seq: number; tables: Map<string, TableChanges> };

export const DEFAULT_SYNC_TABLES: Readonly<Record<string, string>> = {
  cards: "cards",
  pipelines: "pipelines",
  card_pivots: "cardPivots",
};

const isRecord = (v: unknown): v is Record<string, unknown> => typeof v === "object" && v !== null && !Array.isArray(v);

const hasNumericId = (v: unknown): v is ServerObject =>
  isRecord(v) && typeof v.id === "number" && Number.isFinite(v.id);

/**
 * `answer` is the service's answer
 * {data: {seq, full_refetch_required, resources: {name: {upserted, deleted}}}}.
 * `tableOf` maps a resource key to its local table (undefined: ignored).
 */
export function parseSyncAnswer(answer: unknown, tableOf: (resource: string) => string | undefined): SyncPlan {
  const data = isRecord(answer) ? answer.data : undefined;
  if (!isRecord(data)) return { kind: "full", seq: 0 };
  const seq = data.seq;
  if (typeof seq !== "number" || !Number.isFinite(seq) || seq <= 0) return { kind: "full", seq: 0 };
  if (data.full_refetch_required === true || !isRecord(data.resources)) return { kind: "full", seq };
  const tables = new Map<string, TableChanges>();
  for (const [key, value] of Object.entries(data.resources)) {
    const table = tableOf(key);
    if (!table || !isRecord(value)) continue;
    const upserted = Array.isArray(value.upserted) ? value.upserted.filter(hasNumericId) : [];
    const deleted = Array.isArray(value.deleted)
      ? value.deleted.filter((id): id is number => typeof id === "number" && Number.isFinite(id) && id > 0)
      : [];
    const entry = tables.get(table) ?? { upserted: [], deleted: [] };
    entry.upserted.push(...upserted);
    entry.deleted.push(...deleted);
    tables.set(table, entry);
  }
  return { kind: "changes", seq, tables };
}
