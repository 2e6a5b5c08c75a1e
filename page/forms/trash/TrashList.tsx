import type { RowSelectionState } from "@tanstack/react-table";
import { RotateCcw, Trash2, PanelRightOpen } from "lucide-react";
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { showForbiddenToast } from "../../companies";
import { Corfirm } from "../../core/components";
import { useDebounce, useIsOnline } from "../../core/hooks";
import { Button, Empty, EmptyDescription, EmptyHeader, EmptyIcon, Spinner } from "../../core/ui";
import { toast } from "../../core/ui/toast";
import { DataGrid, matchesSearch, tokenizeSearch, useDataGrid, type GridMenuItem } from "../../grid";
import { countOf, getTrashDeleteConfirmCopy, trashFailureMessage, trashItemTitle, useDeleteTrashForever, useRestoreTrashItems, useTrashList, type TrashItem } from "../../trash";
import { trashColumns } from "./trash-columns";
import { trashListParams, type TabFilters, type TrashTab } from "./trash-tabs";

export interface TrashToolbarState {
  selectedCount: number;
  actionLocked: boolean;
  restorePending: boolean;
  deletePending: boolean;
  onRestoreSelected: () => void;
  onDeleteSelected: () => void;
}

export interface TrashListProps {
  tab: TrashTab;
  filters: TabFilters;
  companyUuid: string;
  activeCardUuid: string | null;
  onOpenCard: (item: TrashItem) => void;
  onCount: (count: number) => void;
  onToolbar: (state: TrashToolbarState) => void;
}

/** One tab's list: its pages, the word filter, the ticks, restore and delete for good. */
export function TrashList({ tab, filters, companyUuid, activeCardUuid, onOpenCard, onCount, onToolbar }: TrashListProps) {
  const { t, i18n } = useTranslation();
  const online = useIsOnline();
  const searched = useDebounce(filters.search, 500);
  const query = useTrashList(tab.type, trashListParams(filters, searched));
  const restore = useRestoreTrashItems();
  const destroy = useDeleteTrashForever();
  const [ticked, setTicked] = useState<RowSelectionState>({});
  const [waiting, setWaiting] = useState<number[]>([]);
  const [generation, setGeneration] = useState(0);
  const area = useRef<HTMLDivElement>(null);
  const [height, setHeight] = useState(400);

  const loaded = useMemo(() => query.data?.pages.flatMap((page) => page.data) ?? [], [query.data]);
  const shown = useMemo(() => {
    const words = tokenizeSearch(searched);
    return words.length >= 2 ? loaded.filter((item) => matchesSearch(trashItemTitle(tab.type, item), words)) : loaded;
  }, [loaded, searched, tab.type]);

  const firstPage = query.data?.pages[0];
  useEffect(() => {
    if (!firstPage) return;
    const count = countOf(firstPage, tab.type);
    if (count !== undefined) onCount(count);
  }, [firstPage, tab.type, onCount]);

  // a new search starts with a fresh grid
  const [searchedBefore, setSearchedBefore] = useState(searched);
  if (searchedBefore !== searched) {
    setSearchedBefore(searched);
    setTicked({});
    setGeneration((n) => n + 1);
  }

  // ticks of rows that left the loaded pages go with them
  const selection = useMemo(() => {
    const ids = new Set(loaded.map((item) => String(item.id)));
    return Object.fromEntries(Object.entries(ticked).filter(([id, on]) => on && ids.has(id))) as RowSelectionState;
  }, [ticked, loaded]);

  useLayoutEffect(() => {
    const box = area.current;
    if (!box || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => setHeight(Math.max(200, box.clientHeight - 40)));
    observer.observe(box);
    return () => observer.disconnect();
  }, []);

  const locked = (query.isPending && loaded.length === 0) || restore.isPending || destroy.isPending || !online;
  const tickedIds = useMemo(() => Object.keys(selection).map(Number), [selection]);

  const afterSuccess = useCallback(() => {
    setTicked({});
    setGeneration((n) => n + 1);
  }, []);

  const restoreIds = useCallback(
    (ids: number[]) => {
      if (ids.length === 0 || locked) return;
      restore.mutate(
        { itemType: tab.itemType, items: ids },
        {
          onSuccess: afterSuccess,
          onError: (error) => {
            if (tab.type === "cards" && showForbiddenToast(error)) return;
            toast.error(trashFailureMessage(error) ?? t("error_restoring_item", tab.type === "cards" ? "Erro ao restaurar tarefa" : "Erro ao restaurar item"));
          },
        },
      );
    },
    [locked, restore, tab, afterSuccess, t],
  );

  const askDelete = useCallback((ids: number[]) => ids.length > 0 && !locked && setWaiting(ids), [locked]);
  const confirmDelete = () => {
    const ids = waiting;
    destroy.mutate(
      { itemType: tab.itemType, items: ids },
      {
        onSuccess: afterSuccess,
        onError: (error) => toast.error(trashFailureMessage(error) ?? t("error_deleting_item", "Erro ao excluir item")),
        onSettled: () => setWaiting([]),
      },
    );
  };

  const toolbar = useMemo<TrashToolbarState>(
    () => ({
      selectedCount: tickedIds.length,
      actionLocked: locked,
      restorePending: restore.isPending,
      deletePending: destroy.isPending,
      onRestoreSelected: () => restoreIds(tickedIds),
      onDeleteSelected: () => askDelete(tickedIds),
    }),
    [tickedIds, locked, restore.isPending, destroy.isPending, restoreIds, askDelete],
  );
  useEffect(() => onToolbar(toolbar), [toolbar, onToolbar]);

  const menuItems = useCallback(
    ({ rows }: { rows: { original: TrashItem }[] }): GridMenuItem[] => {
      const ids = rows.map((row) => row.original.id);
      const items: GridMenuItem[] = [];
      if (tab.type === "cards") {
        items.push({ key: "open", label: t("open_text", "Abrir"), icon: <PanelRightOpen className="size-4" />, disabled: rows.length === 0, onSelect: () => rows[0] && onOpenCard(rows[0].original) });
      }
      items.push({ key: "restore", label: t("trash_restore_item", "Restaurar"), icon: <RotateCcw className="size-4" />, disabled: locked || ids.length === 0, onSelect: () => restoreIds(ids) });
      items.push({
        key: "delete",
        label: t("trash_delete_permanently", "Excluir permanentemente"),
        icon: <Trash2 className="size-4" />,
        disabled: locked || ids.length === 0,
        onSelect: () => askDelete(ids),
        variant: "destructive",
        separatorBefore: true,
      });
      return items;
    },
    [tab.type, t, locked, restoreIds, askDelete, onOpenCard],
  );

  const columns = useMemo(
    () => trashColumns(tab.type, { t, language: i18n.language, companyUuid, openCard: onOpenCard }),
    // a rebuilt grid starts afresh
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [tab.type, t, i18n.language, companyUuid, onOpenCard, generation],
  );
  const table = useDataGrid({
    data: shown,
    columns,
    getRowId: (item) => String(item.id),
    enableRowSelection: true,
    rowSelection: selection,
    onRowSelectionChange: (change) => setTicked(typeof change === "function" ? change(selection) : change),
    readOnly: true,
    meta: { activeCardUuid: tab.type === "cards" ? activeCardUuid : null, getContextMenuItems: ({ rows }) => menuItems({ rows: rows.map((original) => ({ original })) }), hideSummaryRow: true },
  });

  const { hasNextPage, isFetchingNextPage, fetchNextPage } = query;
  const loadMore = useCallback(() => {
    if (hasNextPage && !isFetchingNextPage) void fetchNextPage();
  }, [hasNextPage, isFetchingNextPage, fetchNextPage]);

  const single = waiting.length === 1 ? loaded.find((item) => item.id === waiting[0]) : undefined;
  const copy = getTrashDeleteConfirmCopy(t, tab.kind, waiting.length, single ? trashItemTitle(tab.type, single) || t("trash_untitled", "Sem título") : undefined, true);

  let body;
  if (query.isPending && loaded.length === 0) {
    body = (
      <div className="flex flex-1 items-center justify-center gap-2 text-sm text-gray-500">
        <Spinner /> {t("trash_loading", "Carregando lixeira...")}
      </div>
    );
  } else if (query.isError && loaded.length === 0) {
    body = (
      <div className="flex flex-1 flex-col items-center justify-center gap-3 text-sm">
        {t("trash_load_error", "Não foi possível carregar a lixeira.")}
        <Button variant="outline" onClick={() => void query.refetch()}>
          {t("trash_retry", "Tentar novamente")}
        </Button>
      </div>
    );
  } else if (shown.length === 0) {
    body = (
      <Empty className="flex-1">
        <EmptyHeader>
          <EmptyIcon>
            <Trash2 />
          </EmptyIcon>
          <EmptyDescription>{t("trash_empty_description", "Quando houver itens excluídos, eles aparecerão aqui.")}</EmptyDescription>
        </EmptyHeader>
      </Empty>
    );
  } else {
    body = (
      <>
        <DataGrid key={generation} grid={table} height={height} onNearEnd={loadMore} stretchColumns />
        {isFetchingNextPage && (
          <div className="flex justify-center py-2">
            <Spinner />
          </div>
        )}
      </>
    );
  }

  return (
    <div ref={area} data-slot="trash-list" data-tab={tab.type} className="flex min-h-0 flex-1 flex-col">
      {body}
      <Corfirm
        isOpen={waiting.length > 0}
        setIsOpen={(open) => !open && setWaiting([])}
        onCancel={() => setWaiting([])}
        onConfirm={confirmDelete}
        title={copy.title}
        description={copy.description}
        loadingButton={destroy.isPending}
        confirmLabel={t("exclude_item", "Excluir")}
      />
    </div>
  );
}
