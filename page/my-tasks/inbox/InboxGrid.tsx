// The inbox's rows in the data grid: editable cells on the rows the caller
// may edit (only those can be selected), paging at the end, and the bulk
// toolbar over the selection or every task of the list.
import type { ColumnDef, RowSelectionState } from "@tanstack/react-table";
import { Loader2, PanelRightOpen, Trash2, MoveRight } from "lucide-react";
import { useCallback, useLayoutEffect, useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "../../core/ui";
import { DataGrid, GridCheckbox, SELECT_COLUMN_ID, useDataGrid, type GridMenuItem } from "../../grid";
import { columnWidths, isEditableRow } from "./inbox-columns";
import { DueDateCell, PathCell, PeopleCell, PriorityCell, TitleCell } from "./inbox-cells";
import type { BulkScopeQuery } from "./inbox-bulk";
import { InboxBulkToolbar, type BulkRequest } from "./InboxBulkToolbar";
import type { InboxRow } from "./inbox-rows";

const PLACEHOLDER_BARS = 8;

export interface InboxGridProps {
  rows: InboxRow[];
  placeholder: boolean;
  hasNextPage: boolean;
  loadingNext: boolean;
  failed: boolean;
  companyUuid: string;
  activeCardUuid: string | null;
  scope: BulkScopeQuery;
  environmentUuidOf: (row: InboxRow) => string | null;
  onNext: () => void;
  onRetry: () => void;
  onOpen: (uuid: string, title: string) => void;
  onMoveRow: (row: InboxRow) => void;
}

/** Only rows the caller may edit stay selected, whatever way the selection came (a range, the header box). */
export function editableSelection(next: RowSelectionState, rows: readonly InboxRow[]): RowSelectionState {
  const editable = new Set(rows.filter(isEditableRow).map((row) => String(row.id)));
  return Object.fromEntries(Object.entries(next).filter(([id, on]) => on && editable.has(id)));
}

export function InboxGrid(p: InboxGridProps) {
  const { t } = useTranslation();
  const [selection, setSelection] = useState<RowSelectionState>({});
  const [selectAll, setSelectAll] = useState(false);
  const [deleteRequest, setDeleteRequest] = useState<BulkRequest | null>(null);
  const area = useRef<HTMLDivElement>(null);
  const [height, setHeight] = useState(480);
  const { rows } = p;

  useLayoutEffect(() => {
    const box = area.current;
    if (!box || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => setHeight(Math.max(240, window.innerHeight - box.getBoundingClientRect().top - 16)));
    observer.observe(box);
    return () => observer.disconnect();
  }, []);

  // more rows loaded: a select-all no longer means what was counted
  const [loadedBefore, setLoadedBefore] = useState(rows.length);
  if (loadedBefore !== rows.length) {
    setLoadedBefore(rows.length);
    if (rows.length > loadedBefore) setSelectAll(false);
  }

  const shownSelection = useMemo(() => editableSelection(selection, rows), [selection, rows]);
  const selectedRows = useMemo(() => rows.filter((row) => shownSelection[String(row.id)]), [rows, shownSelection]);

  const openRow = useCallback((row: InboxRow) => p.onOpen(row.uuid, row.title), [p]);
  const widths = useMemo(() => columnWidths(rows), [rows]);
  const columns = useMemo<ColumnDef<InboxRow, unknown>[]>(
    () => [
      {
        id: SELECT_COLUMN_ID,
        size: 32,
        minSize: 32,
        enableResizing: false,
        enableSorting: false,
        enableHiding: false,
        meta: { grow: false },
        header: () => null,
        cell: ({ row }) => {
          const editable = isEditableRow(row.original);
          const checked = row.getIsSelected();
          return (
            <span className={checked ? "" : "opacity-0 group-hover/row:opacity-100"}>
              <GridCheckbox aria-label={t("select_row", "Selecionar linha")} checked={checked} disabled={!editable} onToggle={(on) => editable && row.toggleSelected(on)} />
            </span>
          );
        },
      },
      { id: "title", accessorFn: (row) => row, header: () => t("task_title", "Título da tarefa"), size: 300, minSize: 200, meta: { label: t("task_title", "Título da tarefa") }, cell: ({ row }) => <TitleCell row={row.original} onOpen={openRow} /> },
      { id: "due_date", accessorFn: (row) => row, header: () => t("date_textth", "Data"), size: 140, meta: { label: t("date_textth", "Data"), dataType: "date" }, cell: ({ row }) => <DueDateCell row={row.original} /> },
      { id: "priority", accessorFn: (row) => row, header: () => t("priority_text", "Prioridade"), size: 150, meta: { label: t("priority_text", "Prioridade") }, cell: ({ row }) => <PriorityCell row={row.original} /> },
      { id: "responsable", accessorFn: (row) => row, header: () => t("responsible_text", "Responsáveis"), size: widths.responsable, meta: { label: t("responsible_text", "Responsáveis") }, cell: ({ row }) => <PeopleCell row={row.original} /> },
      {
        id: "path",
        accessorFn: (row) => row,
        header: () => t("environment_word", "Ambiente"),
        size: widths.path,
        meta: { label: t("environment_word", "Ambiente") },
        cell: ({ row }) => <PathCell row={row.original} companyUuid={p.companyUuid} environmentUuidOf={p.environmentUuidOf} onOpen={openRow} />,
      },
    ],
    [t, widths.responsable, widths.path, p.companyUuid, p.environmentUuidOf, openRow],
  );

  const menuItems = useCallback(
    ({ rows: chosen }: { rows: InboxRow[] }): GridMenuItem[] => {
      const first = chosen[0];
      const editable = chosen.filter(isEditableRow);
      return [
        { key: "open", label: t("open_text", "Abrir"), icon: <PanelRightOpen className="size-4" />, disabled: !first, onSelect: () => first && openRow(first) },
        { key: "move", label: t("move_text", "Mover"), icon: <MoveRight className="size-4" />, disabled: !editable[0], onSelect: () => editable[0] && p.onMoveRow(editable[0]) },
        {
          key: "delete",
          label: t("exclude_item", "Excluir"),
          icon: <Trash2 className="size-4" />,
          disabled: editable.length === 0,
          variant: "destructive",
          separatorBefore: true,
          onSelect: () => setDeleteRequest({ ids: editable.map((row) => row.id), rows: editable, selectAll: false }),
        },
      ];
    },
    [t, openRow, p],
  );

  const grid = useDataGrid<InboxRow>({
    data: rows,
    columns,
    getRowId: (row) => String(row.id),
    rowHeight: "short",
    enableRowSelection: true,
    preserveRowSelection: true,
    rowSelection: shownSelection,
    onRowSelectionChange: (change) => {
      const next = editableSelection(typeof change === "function" ? change(shownSelection) : change, rows);
      setSelection(next);
      if (Object.keys(next).length === 0) setSelectAll(false);
    },
    readOnly: true,
    meta: { activeCardUuid: p.activeCardUuid, getContextMenuItems: ({ rows: chosen }) => menuItems({ rows: chosen }), hideSummaryRow: true, highlightWholeRowOnHover: true, rowAttributes: (row) => ({ "data-card-uuid": row.uuid, "data-editable": isEditableRow(row) ? "true" : "false" }) },
  });

  const { hasNextPage, loadingNext, onNext, failed } = p;
  const loadMore = useCallback(() => {
    if (hasNextPage && !loadingNext && !failed) onNext();
  }, [hasNextPage, loadingNext, failed, onNext]);

  const clearSelection = useCallback(() => {
    setSelection({});
    setSelectAll(false);
  }, []);
  const restoreSelection = useCallback((saved: { selection: RowSelectionState; selectAll: boolean }) => {
    setSelection(saved.selection);
    setSelectAll(saved.selectAll);
  }, []);

  if (p.placeholder) {
    return (
      <div data-slot="inbox-placeholder" className="flex flex-col gap-2 p-4">
        {Array.from({ length: PLACEHOLDER_BARS }, (_, index) => (
          <div key={index} className="h-9 animate-pulse rounded-md bg-muted" />
        ))}
      </div>
    );
  }
  if (rows.length === 0 && !p.failed) {
    return (
      <div data-slot="inbox-empty" className="flex flex-col items-center gap-1 p-10 text-center">
        <strong>{t("no_task", "Nenhuma tarefa")}</strong>
        <span className="text-sm text-muted-foreground">{t("inbox_empty", "Caixa de entrada vazia")}</span>
      </div>
    );
  }
  return (
    <div ref={area} data-slot="inbox-grid" className="flex min-h-0 flex-1 flex-col px-4 pb-2">
      <InboxBulkToolbar
        rows={rows}
        selectedRows={selectedRows}
        selection={shownSelection}
        selectAll={selectAll}
        scope={p.scope}
        deleteRequest={deleteRequest}
        onDeleteRequest={setDeleteRequest}
        onSelectAll={() => setSelectAll(true)}
        onClear={clearSelection}
        onRestore={restoreSelection}
      />
      <DataGrid grid={grid} height={height} onNearEnd={loadMore} stretchColumns enableColumnReorder={false} />
      {p.failed ? (
        <div role="alert" data-slot="inbox-retry" className="flex items-center justify-center gap-2 p-3 text-sm text-muted-foreground">
          {t("inbox_page_failed", "Não foi possível carregar mais tarefas.")}
          <Button type="button" size="sm" variant="outline" onClick={p.onRetry}>
            {t("try_again", "Tentar novamente")}
          </Button>
        </div>
      ) : (
        p.loadingNext && (
          <div className="flex justify-center py-2">
            <Loader2 className="size-4 animate-spin" aria-label={t("loading_text", "Carregando...")} />
          </div>
        )
      )}
    </div>
  );
}
