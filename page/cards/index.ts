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
import { lazyNamed, lazyPart } from "../core/boot/lazy-named";
import { bindCardPushEvents } from "./card-push-bindings";
import { bindAnnexUploads } from "./attachments/annex-queue-target";
import { uploadAnnexBatch } from "./attachments/annex-hooks";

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
  COLUMN_FAMILIES,
  DEFAULT_GROUPS,
  DETAILS_FAMILY,
  NAMED_GROUPS,
  CardCaches,
  entryMatches,
  isFilteredKey,
  mergeCardUpdate,
  type CardGroupName,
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
export { PUSHED_TO_END } from "./pushed-cards";
export { registerCardEventHandler } from "./card-event-slots";
export { FieldSwitch, registerCardFieldMenu, registerCardFieldRows, type CardFieldMenuProps, type CardFieldRowsProps } from "./properties/custom-field-slots";
export { registerSubtaskFields, type SubtaskFieldCellsProps, type SubtaskFieldsProps } from "./subtasks/subtask-field-slots";
export type { ChildRow } from "./child-rows";
export type { CardEventHandler } from "./card-event-slots";

export {
  TaskDetailsProvider,
  cardEnvironmentOf,
  type TaskDetailsDeps,
} from "./details/TaskDetailsProvider";
export { TaskDetailsRoot } from "./details/TaskDetailsRoot";
export { TaskDetailsHost } from "./details/TaskDetailsHost";
export const TaskDetailsView = lazyPart(() => import("./details/TaskDetailsView"), "TaskDetailsView");
export const TaskDetailsTabContent = lazyPart(() => import("./details/TaskDetailsView"), "TaskDetailsTabContent");
export const TaskDetailsHeader = lazyPart(() => import("./details/TaskDetailsHeader"), "TaskDetailsHeader");
export { DeletedCardBanner } from "./details/DeletedCardBanner";
export type { TaskTabEntry, TaskTabProps, RegisteredTaskTab } from "./details/task-tabs";
export { registerTaskTab } from "./details/task-tabs";
// the rule that decides the card's attachments decides its notes too
export { useAttachmentRights as useCardContentRight } from "./attachment-views/use-attachment-rights";
export { registerCardTitleSaved } from "./update/title-saved-slot";
export { registerCardPhoneCoupling, type PhoneCoupling, type PhoneCouplingInput } from "./properties/phone-slot";
export type { OverviewSection } from "./details/OverviewTab";
export type { TaskDetailsPanelProps } from "./properties/TaskDetailsPanel";
export const TaskDetailsPanel = lazyPart(() => import("./properties/TaskDetailsPanel"), "TaskDetailsPanel");
export type { EditableChipProps } from "./properties/EditableChip";
export { EditableChip } from "./properties/EditableChip";
export { PriorityOptions } from "./properties/EditableChip";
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
} from "./task-context/task-details-context";
export { rememberCardTab, readCardTab, LAST_TAB_KEY } from "./details/tab-memory";
export { layoutStyleKeyForPath, fullPagePath, returnPathOf } from "./details/task-paths";
export { EnterprisePreferencesProvider, useEnterprisePreferences, type EnterprisePreferences } from "./details/enterprise-preferences";
export { SelectedCardProvider, useSelectedCard } from "./details/selected-card";
export { useCreateCard, createCardOptimistically, cardsBeingCreated } from "./create/use-create-card";
export { createCardCreator, type CreateCardRequest } from "./create/create-card";
export { temporaryCardId, type RealIds } from "./create/optimistic-entry";
export { quickAddRequest, type QuickAddColumn, type QuickAddTarget } from "./create/quick-add";
export type { CreateTaskModalProps, CreatedTask } from "./create/CreateTaskModal";
// The dialogs load with the screen that opens them: their form, editor and pickers are the heaviest parts of a card.
export const CreateTaskModal = lazyPart(() => import("./create/CreateTaskModal"), "CreateTaskModal");
export { openCreateTaskDialog, closeCreateTaskDialog } from "./create/create-dialog-store";
export { LegacyUiStateProvider, useEnterprise, legacyUiReducer, type LegacyUiState } from "./create/legacy-ui-state";
export const MoveCard = lazyPart(() => import("./move-share/MoveCard"), "MoveCard");
export type { MoveCardProps } from "./move-share/MoveCard";
export { openMoveCard } from "./move-share/move-dialogs";
export type { MoveCardRequest } from "./move-share/move-dialogs";
export { useMoveCardEnvironment, useMoveSubtaskEnvironment } from "./move-share/move-card";
export type { MoveVariables, MoveOptions } from "./move-share/move-steps";
export const ShareTaskPanel = lazyPart(() => import("./move-share/ShareTaskPanel"), "ShareTaskPanel");

export type { StatusMutation, TaskStatusControlProps } from "./status/TaskStatusControl";
export { TaskStatusControl, TaskStatusFace, type TaskStatusFaceProps } from "./status/TaskStatusControl";
export type { PendingItemsDialogProps } from "./status/PendingItemsDialog";
export const PendingItemsDialog = lazyPart(() => import("./status/PendingItemsDialog"), "PendingItemsDialog");
export { STATUS_LOOK } from "./status/StatusIcon";
export { StatusIcon } from "./status/StatusIcon";
export { isPendingItemsError, pendingItemsOf, type PendingGroup, type PendingItem, type PendingItems } from "./status/pending-items";
export { pushToMultiMap, takeFromMultiMap, type QueuedCardChange } from "./status/pending-queue";
export { useMinuteTick } from "./status/minute-tick";
export { cardStatusOf, isTemporaryCardId, transitionTo, type CardStatusState } from "./status/status-transitions";
export type { DateTimePickerProps } from "./due-dates/DateTimePicker";
export const DateTimePicker = lazyPart(() => import("./due-dates/DateTimePicker"), "DateTimePicker");
export type { DateModalButtonProps } from "./due-dates/DateModalButton";
export { DateModalButton, DueDateFace, type DueDateFaceProps } from "./due-dates/DateModalButton";
export { useUpdateDueDateMutation } from "./due-dates/useUpdateDueDateMutation";
export { useDueDateCascade } from "./due-dates/useDueDateCascade";
export { CASCADE_CANCELLED, CascadeRefusal, cascadeSubtasksOf, isCascadeRefusal, type CascadeFields, type CascadeSubtask } from "./due-dates/cascade";
export { reportDueDateRefusal } from "./due-dates/due-date-refusal";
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
  replayQueuedChanges({ writes: cardStore.writes, sendDueDate }, temporaryId, card);

export const cardsFeature: Feature = {
  name: "cards",
  routes: cardsRoutes,
  providers: [
    { slot: "legacy-ui-state", provider: LegacyUiStateProvider },
    { slot: "task-details", provider: TaskDetailsRoot },
    { slot: "card-requests", sibling: CardRequestsHost },
  ],
  // Any company screen can move a card.
  frameDialogs: { "move-card": lazyNamed(() => import("./move-share/MoveCardHost"), "MoveCardHost") },
  // The environment channel's card events reach the caches, and the upload queue sends card attachments.
  bind: () => {
    bindCardPushEvents();
    bindAnnexUploads();
  },
};

/** The card queue as the debug handle offers it: its field edits and status changes go through the write primitive. */
export const cardDebugQueue = Object.assign(Object.create(cardStore.cardQueue) as typeof cardStore.cardQueue, {
  editCard: async (ref: CardRef, changes: Record<string, unknown>) => (await cardStore.writes.edit(ref, changes)).action,
  setCardStatus: async (ref: CardRef, status: { date_conclusion: string | null; progress: string | null }) => (await cardStore.writes.setStatus(ref, status)).action,
});

/**
 * The card entries of the debug handle (end-to-end tests drive cards through
 * them); the status and due-date requests, which bring the page's questions
 * with them, load with their first call.
 */
export const cardDebugEntries = {
  cardQueue: cardDebugQueue,
  requestCardStatus: async (...args: Parameters<typeof import("./status/status-requests").requestCardStatus>) =>
    (await import("./status/status-requests")).requestCardStatus(...args),
  requestDueDate: async (...args: Parameters<typeof import("./due-dates/due-date-requests").requestDueDate>) =>
    (await import("./due-dates/due-date-requests")).requestDueDate(...args),
  uploadAnnexBatch,
};

export { cardRefOf, type CardPatch, type CardWriteHandle, type CardWriteInput, type CardWrites } from "./card-write";
export { drawChange, HeldQueries, writeHeld, type HeldWriteInput, type QueryChange } from "./held-queries";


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
export type { RecurrenceDialogProps } from "./recurrence/RecurrenceDialog";
export const RecurrenceDialog = lazyPart(() => import("./recurrence/RecurrenceDialog"), "RecurrenceDialog");
export const RecurrenceTimePicker = lazyPart(() => import("./recurrence/RecurrenceTimePicker"), "RecurrenceTimePicker");
export {
  useRecurringCards,
  useRecurrenceInstances,
  useSaveRecurrence,
  useToggleRecurrence,
  useRemoveRecurrence,
  recurringCardsKey,
  recurrenceInstancesKey,
  type RecurringEntry,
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
export type { TaskTemplatesSplitButtonProps } from "./task-templates/TaskTemplatesSplitButton";
export const TaskTemplatesSplitButton = lazyPart(() => import("./task-templates/TaskTemplatesSplitButton"), "TaskTemplatesSplitButton");
