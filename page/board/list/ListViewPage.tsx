// The list view of an environment: one section per visible column, in the
// board's order, each with its table of cards, under the list's own search,
// sort and filters.
import { onWindowEvent } from "../../core/events";
import { useQueryClient } from "@tanstack/react-query";
import { useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { cardCaches, openMoveCard, serverIdOf, useDeleteCardMutation, useTaskDetails } from "../../cards";
import { OfflineState } from "../../core/components";
import { AlertDialog, AlertDialogAction, AlertDialogCancel, AlertDialogContent, AlertDialogDescription, AlertDialogFooter, AlertDialogHeader, AlertDialogTitle } from "../../core/ui";
import { EnvironmentContext, useEnvironmentContext, useEnvironmentPermission } from "../../environments";
import { FilterSectionBar } from "../../grid";
import { MainContentLayout } from "../../layout";
import { useColumnVisibility } from "../data/column-visibility";
import { useEnvironmentBoard } from "../data/use-environment-board";
import { useViewEnvironmentFilter } from "../data/view-env-filter";
import { EnvironmentChatLayout, renderEnvironmentChat, EnvironmentViewTabs, useEnvironmentHeader, useEnvironmentMembers } from "../header";
import { sortKeyOf, type BoardSortKey } from "../kanban/board-view";
import { KanbanSkeleton } from "../KanbanSkeleton";
import { getTrashDeleteConfirmCopy } from "../../trash";
import { ListColumnGroups, sectionOf } from "./ListColumnGroups";
import { useEnvironmentListFields } from "./list-fields";
import { fieldColumnId } from "./list-grid-columns";
import { ListKanbanQueryProvider, type ListKanbanQuery } from "./list-query-context";
import type { ListRow } from "./list-row";
import { useListView } from "./list-view";
import { useListFilterSection } from "./list-filter-section";
import { ViewToolbarActions } from "../toolbar";
import type { RowActions } from "./row-actions";
import { hiddenByLegacy, LIST_COLUMNS, shownColumns } from "./table-columns";

const SORT_LABELS: Record<BoardSortKey, [string, string, string]> = {
  custom: ["sort_custom", "Personalizado", ""],
  desc_created: ["created_at_date", "Data de criação", " ↓"],
  asc_created: ["created_at_date", "Data de criação", " ↑"],
};

export default function EnvironmentViewList() {
  const context = useContext(EnvironmentContext);
  const environment = context?.environment;
  if (!context || !environment || context.isRouteEnvironmentResolving) return <KanbanSkeleton seedKey={String(environment?.id ?? "list")} />;
  return <ListView key={environment.id} />;
}

function ListView() {
  const { t } = useTranslation();
  const { environment } = useEnvironmentContext();
  const { hasMinPermission } = useEnvironmentPermission();
  const environmentId = environment!.id;
  const list = useListView(environment!.uuid);
  const { view } = list;
  const header = useEnvironmentHeader({ layout: "workspace" });
  const members = useEnvironmentMembers(environmentId);
  const envFilter = useViewEnvironmentFilter(environmentId, "list", view.boardView, members.data ?? [], list.restoreFilters, list.reset);
  const boardView = envFilter.boardView;
  const board = useEnvironmentBoard(environmentId, boardView, { refetchOnMount: "always" });
  const visibility = useColumnVisibility("list", environment!.uuid);
  // the settings dialog changes which fields show: the legacy reads are taken again
  const [fieldsVersion, setFieldsVersion] = useState(0);
  useEffect(() => onWindowEvent("visibility-changed", () => setFieldsVersion((v) => v + 1)), []);
  const legacyHidden = useCallback((field: string | undefined) => hiddenByLegacy(environmentId, field), [environmentId]);
  const columns = useMemo(
    () => shownColumns(visibility.map, legacyHidden),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- read again on a visibility change
    [visibility.map, legacyHidden, fieldsVersion],
  );
  const sections = useMemo(
    () =>
      [...(board.data?.pipelines ?? [])]
        .sort((a, b) => Number(a.sort ?? 0) - Number(b.sort ?? 0))
        .filter((c) => Number(c.hide ?? 0) !== 1)
        .map(sectionOf),
    [board.data],
  );
  const query: ListKanbanQuery = useMemo(() => ({ environmentId, searchText: view.searchText, boardView }), [environmentId, view.searchText, boardView]);
  const canEdit = hasMinPermission("edit");
  const actions = useRowActions();
  const openRow = useOpenRow();
  useListTitle(environment!.name);

  const sortLabel = useCallback(
    (key: BoardSortKey) => {
      const [k, fallback, arrow] = SORT_LABELS[key];
      return t(k, fallback) + arrow;
    },
    [t],
  );
  const customFields = useEnvironmentListFields(environmentId);
  const fieldMenu = useMemo(
    () => [
      ...LIST_COLUMNS.filter((c) => c.id !== "select" && (c.id === "title" || !legacyHidden(c.legacyField))).map((c) => ({
        id: c.id as string,
        label: t(...c.header),
        shown: c.id === "title" || visibility.map[c.id] !== false,
      })),
      ...customFields.map((f) => ({ id: fieldColumnId(f), label: f.name, shown: visibility.map[fieldColumnId(f)] !== false })),
    ],
    [t, legacyHidden, visibility.map, customFields],
  );
  const filterSection = useListFilterSection({
    list,
    members: members.data ?? [],
    creators: envFilter.creators,
    tags: envFilter.tags,
    fields: fieldMenu,
    onToggleField: visibility.setShown,
    sortLabel,
    panel: envFilter.panel,
    saveAsEnvDefault: envFilter.saveAsEnvDefault,
  });

  let content: ReactNode;
  if (!board.data && board.fetchStatus === "paused") content = <OfflineState />;
  else if ((board.isPending && !board.data) || (board.isFetching && sections.length === 0 && !board.isFetched)) content = <ListPlaceholder />;
  else if (sections.length === 0) content = <p className="p-6 text-center text-sm text-gray-500">No pipelines found.</p>;
  else
    content = (
      <ListColumnGroups
        environmentId={environmentId}
        sections={sections}
        columns={columns}
        canEdit={canEdit}
        actions={actions.actions}
        onOpenRow={openRow}
        columnVisibility={visibility.map}
        onToggleField={visibility.setShown}
      />
    );

  return (
    <ListKanbanQueryProvider value={query}>
      <EnvironmentChatLayout renderPanel={renderEnvironmentChat}>
        <MainContentLayout
          headerTitle={header.headerTitle}
          headerRightContent={header.headerRightContent}
          tabsContent={<EnvironmentViewTabs />}
          filterSection={<FilterSectionBar className="px-3 pt-2" section={{ ...filterSection, trailingActions: <ViewToolbarActions /> }} />}
          disablePaddingX
        >
          <div data-slot="list-view" data-sort={sortKeyOf(view.order, view.sortBy)} className="flex h-full min-h-0 flex-col">
            {content}
          </div>
        </MainContentLayout>
        {header.overlays}
        {actions.dialog}
      </EnvironmentChatLayout>
    </ListKanbanQueryProvider>
  );
}

function ListPlaceholder() {
  return (
    <div data-slot="list-loading" aria-busy className="flex flex-col gap-3 p-3">
      {[0, 1, 2].map((i) => (
        <div key={i} className="rounded-lg border border-gray-100 p-3">
          <div className="mb-3 h-4 w-40 animate-pulse rounded bg-gray-200" />
          <div className="mb-1 h-7 animate-pulse rounded bg-gray-100" />
          <div className="h-7 animate-pulse rounded bg-gray-100" />
        </div>
      ))}
    </div>
  );
}

/** Move and delete from the row menu, for the roles that may (the service checks the role again). */
function useRowActions(): { actions: RowActions; dialog: ReactNode } {
  const { t } = useTranslation();
  const { hasMinPermission } = useEnvironmentPermission();
  const client = useQueryClient();
  const remove = useDeleteCardMutation({ scopes: ["cardCreators", "environmentBoard", "pipelineCardsByColumn"] });
  const [asked, setAsked] = useState<ListRow | null>(null);
  const canEdit = hasMinPermission("edit");
  const actions: RowActions = useMemo(
    () => ({
      canMove: canEdit,
      canDelete: canEdit,
      move: (row) => openMoveCard({ task: { id: row.id, uuid: row.uuid, title: row.title, pipeline_id: row.pipelineId, card_pivots: row.card_pivots } }),
      remove: (row) => setAsked(row),
    }),
    [canEdit],
  );
  const confirm = async (row: ListRow) => {
    setAsked(null);
    const cardId = serverIdOf(row.id);
    if (cardId === undefined) return;
    try {
      await remove.mutateAsync({ cardId, cardUuid: row.uuid, destroy: false, onOptimisticUpdate: () => cardCaches.removeCardEverywhere({ cardId, cardUuid: row.uuid }) });
    } catch {
      // the mutation has put the lists back and told the user
      void client.invalidateQueries({ queryKey: ["pipeline-cards-by-column"] });
    }
  };
  const copy = asked ? getTrashDeleteConfirmCopy(t, "item", 1, asked.title, false) : null;
  const dialog = (
    <AlertDialog open={asked !== null} onOpenChange={(open) => !open && setAsked(null)}>
      <AlertDialogContent>
        <AlertDialogHeader>
          <AlertDialogTitle>{copy?.title}</AlertDialogTitle>
          <AlertDialogDescription>{copy?.description}</AlertDialogDescription>
        </AlertDialogHeader>
        <AlertDialogFooter>
          <AlertDialogCancel>{t("cancel", "Cancelar")}</AlertDialogCancel>
          <AlertDialogAction onClick={() => asked && void confirm(asked)}>{t("delete_text", "Excluir")}</AlertDialogAction>
        </AlertDialogFooter>
      </AlertDialogContent>
    </AlertDialog>
  );
  return { actions, dialog };
}

/** Opening a row opens the card in task details, with its table's rows as the neighbours for previous and next. */
function useOpenRow() {
  const { openTask, registerTaskSiblings } = useTaskDetails();
  return useCallback(
    (row: ListRow, rows: readonly ListRow[]) => {
      if (!row.uuid || row.id <= 0) return;
      registerTaskSiblings(rows.filter((r) => r.id > 0 && r.uuid).map((r) => r.uuid));
      openTask(row.uuid, row.title);
    },
    [openTask, registerTaskSiblings],
  );
}

function useListTitle(name: string) {
  const { cardUuid, titles } = useTaskDetails();
  useEffect(() => {
    const title = cardUuid ? (titles[cardUuid] ?? "").trim() || "Tarefa" : name.trim() || "Ambiente";
    document.title = `${title} | Vorn`;
  }, [name, cardUuid, titles]);
}
