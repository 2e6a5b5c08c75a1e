// Which cards an action is about: the chosen rows, or everything a column of
// the list shows under its filters.
import type { BulkScope } from "../../cards";

/** The list's filters of a column, as the view holds them. */
export interface ColumnScopeFilters {
  search?: string;
  responsible?: number[];
  priority?: string[];
  tags?: number[];
  duedate_from?: string | null;
  duedate_to?: string | null;
  created_from?: string | null;
  created_to?: string | null;
  conclusion_from?: string | null;
  conclusion_to?: string | null;
}

/** The whole column under the view's filters, with its total for the counts. */
export interface WholeColumn {
  pipelineId: number;
  filters: ColumnScopeFilters;
  total: number;
}

const LISTS = ["responsible", "priority", "tags"] as const;
const DATES = ["duedate_from", "duedate_to", "created_from", "created_to", "conclusion_from", "conclusion_to"] as const;

/** Only the filters that are set travel. */
function sentFilters(f: ColumnScopeFilters): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  const search = f.search?.trim();
  if (search) out.search = search;
  for (const key of LISTS) if (f[key]?.length) out[key] = f[key];
  for (const key of DATES) if (f[key]) out[key] = f[key];
  return out;
}

/** Rows not yet on the service have ids of 0 or below and are never sent. */
export const serviceIds = (ids: readonly number[]) => ids.filter((id) => Number.isInteger(id) && id > 0);

export function buildBulkScope(selectedIds: readonly number[], whole: WholeColumn | null): BulkScope {
  if (whole) return { pipeline_id: whole.pipelineId, filters: sentFilters(whole.filters) };
  return { card_ids: serviceIds(selectedIds) };
}

/**
 * A move names its destination column in `pipeline_id`, so a whole-column
 * scope names its own column in `source_pipeline_id`: sent under the one
 * name, the destination would replace the column whose cards are meant.
 */
export function moveScope(scope: BulkScope): Record<string, unknown> {
  if (!("pipeline_id" in scope)) return scope;
  return { source_pipeline_id: scope.pipeline_id, filters: scope.filters };
}
