// Bulk actions of the inbox: which tasks they reach, the change drawn on the
// loaded rows at once, and how the job's end is told.
import type { QueryClient } from "@tanstack/react-query";
import type { BulkActionResult } from "../../board";
import { drawChange, HeldQueries } from "../../cards";
import type { InboxParams } from "./inbox-api";
import { inboxChange, type EntryChange } from "./inbox-cache";

/** The list's request beside the raw search: a select-all reaches what the list's request selects. */
export interface BulkScopeQuery {
  userId: number;
  enterpriseId: number;
  /** The raw search text; the service applies the list's own word rule to it. */
  searchTerm: string;
  request: Omit<InboxParams, "page">;
  /** The rows loaded. */
  totalCount: number;
}

const SCOPE_FILTERS = [
  "environment_id",
  "due_date_from",
  "due_date_to",
  "upcoming",
  "expired",
  "status",
  "priority",
  "created_by",
  "private_tasks",
  "tags",
  "no_tags",
  "created_from",
  "created_to",
  "conclusion_from",
  "conclusion_to",
] as const;

/** Every task of the list (its filters, set ones only), or the chosen cards. */
export function inboxBulkScope(selectAll: boolean, cardIds: readonly number[], query: BulkScopeQuery): Record<string, unknown> {
  if (!selectAll) return { card_ids: cardIds.filter((id) => Number.isInteger(id) && id > 0) };
  const filters: Record<string, unknown> = {};
  if (query.searchTerm.trim() !== "") filters.search = query.searchTerm;
  for (const name of SCOPE_FILTERS) {
    const value = query.request[name];
    if (value !== undefined && value !== "" && value !== null) filters[name] = value;
  }
  return { user_id: query.userId, enterprise_id: query.enterpriseId, completed: "all", filter_by: "all", filters };
}

/** A move under a task that is itself among the chosen rows would put it under itself: refused before any call. */
export const refusesParent = (selectAll: boolean, selectedIds: readonly number[], parentId: number) => !selectAll && selectedIds.includes(parentId);

export type InboxBulkKind = "priority" | "dueDate" | "status" | "responsibleAdd" | "responsibleRemove" | "delete" | "move";

export type BulkOutcome =
  | { kind: "error" }
  | { kind: "none" }
  | { kind: "partial"; succeeded: number; failed: number }
  | { kind: "success" };

/** No success with failures is an error (the rows come back); some failures a warning; a people change that reached nobody is "none". */
export function bulkOutcome(kind: InboxBulkKind, result: BulkActionResult): BulkOutcome {
  const succeeded = result.success_count ?? result.success_ids.length;
  const failed = result.failed.length;
  if (succeeded === 0 && failed > 0) return { kind: "error" };
  if (failed > 0) return { kind: "partial", succeeded, failed };
  if (succeeded === 0 && (kind === "responsibleAdd" || kind === "responsibleRemove")) return { kind: "none" };
  return { kind: "success" };
}

const PARTIAL_TEXTS: Record<"updated" | "deleted" | "moved", [string, string]> = {
  updated: ["bulk_action_partial_success", "{{succeeded}} tarefa(s) atualizada(s). {{failed}} não puderam ser processadas."],
  deleted: ["bulk_action_partial_success_deleted", "{{succeeded}} tarefa(s) deletada(s). {{failed}} não puderam ser processadas."],
  moved: ["bulk_action_partial_success_moved", "{{succeeded}} tarefa(s) movida(s). {{failed}} não puderam ser processadas."],
};

export const partialText = (kind: InboxBulkKind): [string, string] => PARTIAL_TEXTS[kind === "delete" ? "deleted" : kind === "move" ? "moved" : "updated"];

export const SUCCESS_TEXTS: Record<InboxBulkKind, [string, string]> = {
  priority: ["priority_updated_successfully", "Prioridade atualizada!"],
  dueDate: ["due_date_updated_successfully", "Data atualizada!"],
  status: ["status_updated_successfully", "Status atualizado!"],
  responsibleAdd: ["responsible_added_successfully", "Responsável adicionado!"],
  responsibleRemove: ["responsible_removed_successfully", "Responsável removido!"],
  delete: ["task_deleted_successfully", "Tarefa(s) deletada(s)!"],
  move: ["moved_successfully", "Movido com sucesso!"],
};

export const ERROR_UPDATING: [string, string] = ["error_updating", "Erro ao atualizar."];

export interface InboxBulkRun {
  kind: InboxBulkKind;
  /** The loaded rows the action changes at once. */
  ids: readonly number[];
  change: EntryChange;
  send: () => Promise<BulkActionResult>;
}

/**
 * Cancels the inbox's running reads, holds every cached inbox list, draws the
 * change on all of them at once, sends, and puts the lists back when nothing
 * went through (or the call threw): a late read cannot overwrite the change.
 */
export async function runInboxBulk(client: QueryClient, run: InboxBulkRun): Promise<BulkOutcome> {
  const held = await HeldQueries.hold(client, [["inbox"]]);
  drawChange(client, inboxChange(run.ids, run.change));
  held.drawn();
  let outcome: BulkOutcome;
  try {
    outcome = bulkOutcome(run.kind, await run.send());
  } catch {
    outcome = { kind: "error" };
  }
  if (outcome.kind === "error" || outcome.kind === "none") held.restore();
  return outcome;
}
