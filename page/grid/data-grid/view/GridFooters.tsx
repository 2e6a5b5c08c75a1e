/* eslint-disable react-hooks/refs -- the grid's api hands out its element refs beside its state; the footer passes its own on as a ref */
// Below the rows: the add-row footer and the sticky summary footer.
import { Plus } from "lucide-react";
import { memo, type ReactNode, type RefObject } from "react";
import { useTranslation } from "react-i18next";
import { cn, DropdownMenu, DropdownMenuContent, DropdownMenuTrigger } from "../../../core/ui";
import { computeSummary } from "../model/summaries";
import { SELECT_COLUMN_ID, type GridColumnMeta } from "../model/grid-types";
import type { DataGridApi } from "../use-data-grid";
import type { ColumnLayout } from "./GridRow";
import { SummaryMenuItems } from "./SummaryMenuItems";
import { sameDeps } from "./same-deps";

export function AddRowFooter({ onRowAdd }: { onRowAdd: () => void }) {
  const { t } = useTranslation();
  return (
    <div
      role="row"
      data-slot="grid-add-row"
      tabIndex={0}
      onClick={onRowAdd}
      onKeyDown={(e) => {
        if (e.ctrlKey || e.metaKey || e.altKey) return;
        if (e.key === "Enter" || e.key === " " || e.key.length === 1) {
          e.preventDefault();
          e.stopPropagation();
          onRowAdd();
        }
      }}
      className="sticky left-0 flex h-10 w-fit cursor-pointer items-center gap-1.5 px-3 text-sm text-gray-500 outline-none hover:text-gray-800 focus-visible:ring-2 focus-visible:ring-vorn"
    >
      <Plus className="size-4" aria-hidden />
      {t("add_new", "Adicionar novo")}
    </div>
  );
}

export interface SummaryFooterProps<T> {
  grid: DataGridApi<T>;
  /** The grid as of its latest render, for the menus' host callbacks. */
  live: RefObject<DataGridApi<T>>;
  layout: readonly ColumnLayout[];
  /** What the footer draws from: the rows count only while a column shows a summary. */
  deps: readonly unknown[];
}

export const SummaryFooter = memo(SummaryFooterView, (a, b) => sameDeps(a.deps, b.deps)) as <T>(props: SummaryFooterProps<T>) => ReactNode;

function SummaryFooterView<T>({ grid, live, layout }: SummaryFooterProps<T>) {
  const { t, i18n } = useTranslation();
  const summaries = grid.meta.columnSummaries ?? {};
  const rows = grid.rows;
  return (
    // the grid keeps a key's moves clear of this row, which sticks to the bottom
    <div ref={grid.footerRef} role="row" data-slot="grid-summary" className="sticky bottom-0 z-10 flex w-full min-w-fit border-t border-gray-200 bg-white dark:border-(--d3) dark:bg-(--d2)">
      {layout.map((column) => {
        if (column.id === SELECT_COLUMN_ID) return <div key={column.id} style={column.style} className={cn(column.pinned && "sticky z-[1] bg-inherit")} />;
        const def = grid.table.getColumn(column.id);
        const meta = def?.columnDef.meta as GridColumnMeta | undefined;
        const type = summaries[column.id] ?? "none";
        const result = type === "none" || !def ? null : computeSummary(type, rows.map((r) => r.getValue(column.id)), rows.map((r) => r.original), i18n.language);
        const variant = meta?.cell?.variant;
        const kind = variant === "number" || meta?.dataType === "number" ? "number" : variant === "date" || meta?.dataType === "date" ? "date" : "other";
        return (
          <div key={column.id} data-slot="grid-summary-cell" data-column-id={column.id} style={column.style} className={cn("group/summary h-10 min-w-0", column.pinned && "sticky z-[1] bg-inherit")}>
            <DropdownMenu>
              <DropdownMenuTrigger className="flex h-full w-full items-center justify-end gap-1 px-2 text-xs text-gray-500 hover:bg-gray-50 dark:hover:bg-(--d3)">
                {result ? (
                  <>
                    <span>{t(result.labelKey, result.label)}</span>
                    <span className="font-semibold text-gray-800 dark:text-gray-100">{result.value}</span>
                  </>
                ) : (
                  <span className="opacity-0 group-hover/summary:opacity-100">{t("calculate", "Calcular")}</span>
                )}
              </DropdownMenuTrigger>
              <DropdownMenuContent align="end" data-grid-popover="">
                <SummaryMenuItems grid={grid} live={live} columnId={column.id} kind={kind} />
              </DropdownMenuContent>
            </DropdownMenu>
          </div>
        );
      })}
    </div>
  );
}
