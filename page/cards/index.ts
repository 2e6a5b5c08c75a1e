// Cards: the record, its service calls, its cached copies and every card
// change through the outbox.
import type { Feature } from "../core/boot/feature";
import { cardsRoutes } from "./routes";
import { cardStore } from "./page-cards";
import { LegacyUiStateProvider } from "./create/legacy-ui-state";
import { TaskDetailsRoot } from "./details/TaskDetailsRoot";
import { CardRequestsHost } from "./due-dates/CardRequestsHost";
import { replayQueuedChanges } from "./status/replay-queued";
import type { CardRef } from "./card-queue";
import { sendDueDate } from "./due-dates/due-date-requests";
// The environment channel's card events reach the caches once the app loads this feature.
import "./card-push-bindings";
// The upload queue sends card attachments once the app loads this feature.
import "./attachments/annex-queue-target";
import { registerFrameDialog } from "../layout";
import { MoveCardHost } from "./move-share/MoveCardHost";

export * from "./card-record";
export * from "./card-api";
export * from "./field-calls";
export {
  BULK_MAX_POLLS,
  BULK_POLL_INTERVAL_MS,
  BulkActionWaiters,
  FINAL_BULK_STATUSES,
  awaitBulkAction,
  bulkActionWaiters,
  bulkOperationTable,
  fetchBulkAction,
  isFinalBulkStatus,
  normaliseBulkStatus,
  resolveBulkActionFromPush,
  type BulkActionStatus,
  type BulkScope,
  type BulkSkip,
  type BulkStart,
} from "./bulk-api";
export {
  BOARD_FAMILY,
  CARD_GROUPS,
  CARD_UPDATED_EVENT,
  COLUMN_FAMILIES,
  DEFAULT_GROUPS,
  DETAILS_FAMILY,
  NAMED_GROUPS,
  CardCaches,
  entryMatches,
  isFilteredKey,
  mergeCardUpdate,
  type CardGroupName,
  type CardSnapshot,
  type CardTarget,
  type CardUpdater,
} from "./card-caches";
export { CardIdentities } from "./card-identity";
export { LocalCardRows } from "./local-rows";
export {
  CARD_IN_TRASH,
  CARD_NOT_CREATED,
  COLUMN_NOT_CREATED,
  PARENT_NOT_CREATED,
  UNKNOWN_BULK_ACTION,
  UNKNOWN_CARD_OP,
  UPDATE_FIELDS,
  scopeHeadersOf,
} from "./card-outbox";
export { CardQueue, TEMPORARY_PARENT, type CardOutboxPort, type CardRef } from "./card-queue";
export { detailsKey } from "./card-details";
export type { DeleteCardCall } from "./delete-card";
export { createCardStore, cardStore, type CardStoreParts } from "./page-cards";
export { CARD_TILE_FIELDS, environmentCardEventMap, isStaleCopy } from "./environment-card-events";
export { registerCardEventHandler } from "./card-event-slots";
export type { CardEventHandler } from "./card-event-slots";

export {
  TaskDetailsProvider,
  CLOSE_TASK_DETAILS_EVENT,
  cardEnvironmentOf,
  type TaskDetailsDeps,
} from "./details/TaskDetailsProvider";
export { TaskDetailsRoot } from "./details/TaskDetailsRoot";
export { TaskDetailsHost } from "./details/TaskDetailsHost";
export { TaskDetailsView, TaskDetailsTabContent } from "./details/TaskDetailsView";
export { TaskDetailsHeader } from "./details/TaskDetailsHeader";
export { DeletedCardBanner } from "./details/DeletedCardBanner";
export { TASK_TAB_TABLE, TabPlaceholder, type TaskTabEntry, type TaskTabProps } from "./details/task-tabs";
export { OVERVIEW_SECTIONS, type OverviewSection } from "./details/OverviewTab";
export { TaskDetailsPanel, type TaskDetailsPanelProps } from "./properties/TaskDetailsPanel";
export { EditableChip, PriorityOptions, type EditableChipProps } from "./properties/EditableChip";
export { VISIBILITY_CHANGED_EVENT } from "./properties/field-visibility";
export {
  useUpdateCardMutation,
  NOTHING_CHANGED,
  type CardUpdateOptions,
  type CardUpdateVariables,
} from "./update";
export {
  TaskDetailsContext,
  useTaskDetails,
  useIsTaskDetailsModal,
  TASK_TABS,
  DEFAULT_TAB,
  type TaskDetailsValue,
  type OpenTaskOptions,
  type TabIntent,
  type TaskTab,
} from "./details/task-details-context";
export { rememberCardTab, readCardTab, LAST_TAB_KEY } from "./details/tab-memory";
export { layoutStyleKeyForPath, fullPagePath, returnPathOf } from "./details/task-paths";
export { EnterprisePreferencesProvider, useEnterprisePreferences, type EnterprisePreferences } from "./details/enterprise-preferences";
export { SelectedCardProvider, useSelectedCard } from "./details/selected-card";
export { useCreateCard, createCardOptimistically, cardsBeingCreated } from "./create/use-create-card";
export { createCardCreator, type CreateCardRequest } from "./create/create-card";
export { temporaryCardId, type RealIds } from "./create/optimistic-entry";
export { quickAddRequest, type QuickAddColumn, type QuickAddTarget } from "./create/quick-add";
export { CreateTaskModal, type CreateTaskModalProps, type CreatedTask } from "./create/CreateTaskModal";
export { openCreateTaskDialog, closeCreateTaskDialog } from "./create/create-dialog-store";
export { LegacyUiStateProvider, useEnterprise, legacyUiReducer, type LegacyUiState } from "./create/legacy-ui-state";
export { MoveCard } from "./move-share/MoveCard";
export type { MoveCardProps } from "./move-share/MoveCard";
export { openMoveCard } from "./move-share/move-dialogs";
export type { MoveCardRequest } from "./move-share/move-dialogs";
export { useMoveCardEnvironment, useMoveSubtaskEnvironment, CARD_MOVED_ENVIRONMENT_EVENT } from "./move-share/move-card";
export type { MoveVariables, MoveOptions } from "./move-share/move-steps";
export { ShareTaskPanel } from "./move-share/ShareTaskPanel";

// Any company screen can move a card.
registerFrameDialog("move-card", MoveCardHost);

export { TaskStatusControl, type StatusMutation, type TaskStatusControlProps } from "./status/TaskStatusControl";
export { PendingItemsDialog, type PendingItemsDialogProps } from "./status/PendingItemsDialog";
export { STATUS_LOOK, StatusIcon } from "./status/StatusIcon";
export { isPendingItemsError, pendingItemsOf, type PendingGroup, type PendingItem, type PendingItems } from "./status/pending-items";
export { pushToMultiMap, takeFromMultiMap, type QueuedCardChange } from "./status/pending-queue";
export { useMinuteTick } from "./status/minute-tick";
export { cardStatusOf, isTemporaryCardId, transitionTo, type CardStatusState } from "./status/status-transitions";
export { requestCardStatus } from "./status/status-requests";
export { DateTimePicker, type DateTimePickerProps } from "./due-dates/DateTimePicker";
export { DateModalButton, type DateModalButtonProps } from "./due-dates/DateModalButton";
export { useUpdateDueDateMutation } from "./due-dates/useUpdateDueDateMutation";
export { useDueDateCascade } from "./due-dates/useDueDateCascade";
export { CASCADE_CANCELLED, CascadeRefusal, cascadeSubtasksOf, isCascadeRefusal, type CascadeSubtask } from "./due-dates/cascade";
export { reportDueDateRefusal } from "./due-dates/due-date-refusal";
export { requestDueDate } from "./due-dates/due-date-requests";
export {
  dueDateColorClass,
  formatDueDate,
  hasTimeOfDay,
  isOverdue,
  parseFlexibleDate,
  toServerDateTime,
  withTimeOfDay,
  type DueDateColor,
  type DueDateLabel,
} from "./card-times";

/** Sends what was asked of a board card while it was being created, once it has its ids (the board calls it on the creation answer). */
export const replayCardChanges = (temporaryId: string | number, card: { id: number; uuid?: string | null }) =>
  replayQueuedChanges({ queue: cardStore.cardQueue, writes: cardStore.writes, sendDueDate }, temporaryId, card);

export const cardsFeature: Feature = {
  name: "cards",
  routes: cardsRoutes,
  providers: [
    { slot: "legacy-ui-state", provider: LegacyUiStateProvider },
    { slot: "task-details", provider: TaskDetailsRoot },
    { slot: "card-requests", sibling: CardRequestsHost },
  ],
};

export { cardRefOf, type CardPatch, type CardWriteHandle, type CardWriteInput, type CardWrites } from "./card-write";

/** The card queue as the debug handle offers it: its field edits and status changes go through the write primitive. */
export const cardDebugQueue = Object.assign(Object.create(cardStore.cardQueue) as typeof cardStore.cardQueue, {
  editCard: async (ref: CardRef, changes: Record<string, unknown>) => (await cardStore.writes.edit(ref, changes)).action,
  setCardStatus: async (ref: CardRef, status: { date_conclusion: string | null; progress: string | null }) => (await cardStore.writes.setStatus(ref, status)).action,
});

/** What the app registers at start: the outbox's cards sender and its cache rollback. */
export const cardOutboxHandlers = {
  cards: { handler: cardStore.cardActionHandler, rollbackCache: cardStore.rollbackCardCache },
};

export const {
  cardQueue,
  writes: cardWrites,
  caches: cardCaches,
  cardActionHandler,
  rollbackCardCache,
  cardsResource,
  loadCardDetails,
  prefetchCardDetails,
  seedDetailsFromLocal,
  useCardDataV2,
  useDeleteCardMutation,
} = cardStore;
export * from "./people";
// The environment's people, as the responsible picker loads them (the board header draws them too).
export { environmentMembersKey, getEnvironmentMembers } from "./people/people-api";
export * from "./labels";
export * from "./attachments";
export {
  DEFAULT_RECURRENCE_TIME,
  MAX_RECURRENCE_QUANTITY,
  RECURRENCE_FREQUENCIES,
  WEEKDAY_SHORT,
  describeRecurrence,
  infoFromForm,
  parseRecurrenceInfo,
  scheduleOfInfo,
  recurrenceInfoSchema,
  type RecurrenceCardType,
  type RecurrenceForm,
  type RecurrenceFrequency,
  type RecurrenceInfo,
  type RecurrenceRule,
} from "./recurrence/recurrence-rule";
export { recurrenceDays } from "./recurrence/recurrence-schedule";
export { RecurrenceDialog, type RecurrenceDialogProps } from "./recurrence/RecurrenceDialog";
export { RecurrenceTimePicker } from "./recurrence/RecurrenceTimePicker";
export {
  useRecurringCards,
  useRecurrenceInstances,
  useSaveRecurrence,
  useToggleRecurrence,
  useRemoveRecurrence,
  recurringCardsKey,
  recurrenceInstancesKey,
} from "./recurrence/recurrence-api";
export { type CardModel } from "./task-templates/card-model-record";
export {
  useCardModels,
  useCreateCardModel,
  useApplyCardModel,
  useSetDefaultCardModel,
  useClearDefaultCardModel,
  useDeleteCardModel,
  cardModelsKey,
  getCardModelEditCard,
} from "./task-templates/card-model-api";
export {
  useEnvironmentTaskTemplates,
  type TaskTemplateItem,
  type TaskTemplatesMenu,
} from "./task-templates/use-environment-task-templates";
export { TaskTemplatesSplitButton, type TaskTemplatesSplitButtonProps } from "./task-templates/TaskTemplatesSplitButton";
