import type { Feature } from "../core/boot/feature";
import { boardRoutes } from "./routes";
import { boardSeedDiagnostics } from "./data/seed-diagnostics";
import { pipelineStore } from "./columns/page-pipelines";
import { boardDebugTools } from "./data/board-debug";
import { queryClient } from "../core/query";
import { bindColumnPushEvents } from "./data/column-push-bindings";
export { EnvironmentViewTabs, registerWhatsAppTie } from "./header";
export { KanbanSkeleton, kanbanColumnCardCount } from "./KanbanSkeleton";

// ---- board data ----
export { BOARD_PAGE_SIZE } from "./data/board-types";
export type {
  BoardCardEntry,
  BoardPipeline,
  BoardView,
  CardFilters,
  ColumnCardPage,
  ColumnPages,
  EnvironmentBoard,
  PagedList,
  SortField,
  SortOrder,
} from "./data/board-types";
export { useEnvironmentBoard, sentView, BOARD_STALE_MS, type EnvironmentBoardOptions } from "./data/use-environment-board";
export { useColumnCards, canUseInitialCards, initialColumnPage, retryColumnPage, type ColumnCardsOptions } from "./data/use-column-cards";
export { fetchEnvironmentBoard, fetchColumnCardsPage, boardColumnEntries } from "./data/board-api";
export { boardQueryKey, columnQueryKey, findBoardQueryKeys, findColumnQueryKeys, COLUMN_FAMILY, type EnvironmentView } from "./data/query-keys";
export { toBoardViewFilters, toColumnViewFilters } from "./data/view-filters";
export { canSeedLocally } from "./data/seed-rule";
export { useBoardLocalSeed, useColumnLocalSeed } from "./data/use-board-seed";
export { seedBoardFromLocal, seedColumnFromLocal } from "./data/board-seeding";
export { BoardSeedDiagnostics, boardSeedDiagnostics, type SeedLogEntry, type SeedOutcome, type SeedSource } from "./data/seed-diagnostics";
export { isInfiniteData, flattenPagedCards, mapPagedCardItems, mapPagedCards, type PagedCards } from "./data/paged-cards";
export {
  getColumnVisibility,
  saveColumnVisibility,
  useColumnVisibility,
  visibilityStorageKey,
  type ColumnVisibilityMap,
  type VisibilityView,
} from "./data/column-visibility";
export { addRestoredColumn, removeColumnFromBoards } from "./data/column-events";

// ---- column writes through the outbox ----
export { PipelineQueue, type ColumnRef, type PipelineOutboxPort } from "./columns/pipeline-queue";
export { createPipelineActionHandler, PIPELINE_IN_TRASH, UNKNOWN_PIPELINE_OP } from "./columns/pipeline-outbox";
export { ColumnIdentities, serviceColumnId } from "./columns/column-identities";
export { createPipelineStore, pipelineStore } from "./columns/page-pipelines";

export const { pipelineQueue, pipelineActionHandler } = pipelineStore;

/** What the app registers at start: the outbox's column sender (no cache rollback). */
export const pipelineOutboxHandlers = { pipelines: { handler: pipelineStore.pipelineActionHandler } };

/** The board's entries of the debug handle. */
export const boardDebugEntries = {
  pipelineQueue: pipelineStore.pipelineQueue,
  seedLog: () => boardSeedDiagnostics.seedLog(),
  seedSummary: () => boardSeedDiagnostics.seedSummary(),
  boardData: boardDebugTools(queryClient),
};

export const boardFeature: Feature = {
  name: "board",
  routes: boardRoutes,
  // The company channel's column events reach the board caches.
  bind: bindColumnPushEvents,
};

// ---- bulk actions over selected rows ----
export { BulkActionsBar, BulkMoveDialog, readBulkResult, type BulkActionResult, type BulkSettled, type BulkRow, type WholeColumn } from "./bulk";
export {
  useBulkDelete,
  useBulkMergeResponsables,
  useBulkMoveEnvironment,
  useBulkMoveSubtask,
  useBulkSetDueDate,
  useBulkSetPriority,
  useBulkSetStatus,
  type BulkVariables,
  type MoveToEnvironment,
  type MoveToSubtask,
} from "./bulk";

// ---- calendar pieces the personal calendar draws with ----
export { CalendarAgenda, type AgendaColors } from "./calendar/CalendarAgenda";
export { CalendarCreateButton, CalendarToolbar, DayNumber, MonthAgendaList, slotTime, useCalendarGridOptions, useMonthAgenda } from "./calendar/CalendarControls";
export type { CalendarViewKey } from "./calendar/view-memory";
export { CalendarEventCard } from "./calendar/CalendarEventCard";
export { CalendarTitleNavigator } from "./calendar/CalendarTitleNavigator";
export { expandRecurrence } from "./calendar/expand-recurrence";
export { capPerDay, optimisticEvent, recurrentEventId, type CalendarCard, type CalendarEventInput, type CalendarEventProps, type RecurringItem } from "./calendar/calendar-events";
export { localDayKey, toDateKey } from "./calendar/date-key";
export { useOpenCalendarEvent } from "./calendar/open-event";
export { useRecurringItems } from "./calendar/recurring-items";
