// Bulk actions over the selected rows of a column (the list view mounts the bar).
//
// Contract of `BulkActionsBar` (a component):
//   <BulkActionsBar
//     environmentId={number}          // the list's environment
//     selectedIds={number[]}          // the selected rows' card ids; ids <= 0 (rows being created) are never sent
//     onSettled={({ skippedIds, change, result }) => ...}
//                                     // after each action: reselect exactly `skippedIds` (the rows the job skipped
//                                     // or failed on, e.g. as no_permission); empty = clear the selection
//     rows={BulkRow[]}                // optional: the selected rows (`responsable`, `label_cards_active`, `title`)
//                                     // for the people/label marks and the delete confirmation's name
//     wholeColumn={{ pipelineId, filters, total } | null}  // optional: the whole-column scope under the list's filters
//     columnTotal={number} onSelectAllColumn={() => ...}   // optional: offers "Selecionar todos os N"
//     invalidateQueryKeys={QueryKey[]}                     // optional: the list's own keys, refreshed after each action
//     onApply={(change) => restore | void}                 // optional: show the change on the rows at once; the returned
//                                                          // function puts them back when the request throws
//   />
// Each action goes through the outbox and waits for its job's end by push on
// the user channel, or by polling when push is off; then the toast shows.
export { BulkActionsBar, type BulkActionsBarProps, type BulkChange, type BulkSettled } from "./BulkActionsBar";
export { BulkMoveDialog, type BulkMoveDialogProps, type MoveToEnvironment, type MoveToSubtask } from "./BulkMoveDialog";
export { readBulkResult, failedIdsOf, SKIP_TEXTS, type BulkActionResult, type BulkFailure } from "./bulk-result";
export { buildBulkScope, moveScope, type ColumnScopeFilters, type WholeColumn } from "./bulk-scope";
export { showBulkToast, BULK_TOASTS, type BulkToastKind } from "./bulk-toasts";
export type { BulkRow } from "./bulk-marks";
export {
  BULK_INVALIDATION_KEYS,
  runBulkAction,
  useBulkDelete,
  useBulkMergeLabels,
  useBulkMergeResponsables,
  useBulkMoveEnvironment,
  useBulkMoveSubtask,
  useBulkSetDueDate,
  useBulkSetPriority,
  useBulkSetStatus,
  type BulkVariables,
} from "./bulk-mutations";
