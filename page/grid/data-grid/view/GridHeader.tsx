/* eslint-disable react-hooks/refs -- the grid's api hands out its element refs beside its state; the view passes them on as refs and reads them in handlers only */
// The sticky header: per column its icon, label and menu (sort, pin, hide,
// summary), a resize handle, and drag reordering after 8 px of movement.
import { DndContext, pointerWithin, PointerSensor, TouchSensor, useSensor, useSensors, type DragEndEvent } from "@dnd-kit/core";
import { horizontalListSortingStrategy, SortableContext, useSortable } from "@dnd-kit/sortable";
import { flexRender, type Header } from "@tanstack/react-table";
import { ArrowDown, ArrowUp, Calendar, CheckSquare, ChevronDown, File, Hash, Link, List, ListChecks, Pin, PinOff, Text, Type, EyeOff, X, Sigma } from "lucide-react";
import { memo, type CSSProperties, type ReactNode, type RefObject } from "react";
import { useTranslation } from "react-i18next";
import { Checkbox, cn, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuSeparator, DropdownMenuSub, DropdownMenuSubContent, DropdownMenuSubTrigger, DropdownMenuTrigger, Tooltip, TooltipContent, TooltipTrigger } from "../../../core/ui";
import type { DataGridApi } from "../use-data-grid";
import { SELECT_COLUMN_ID, type GridCellVariant, type GridColumnMeta } from "../model/grid-types";
import type { ColumnLayout } from "./GridRow";
import { SummaryMenuItems } from "./SummaryMenuItems";
import { sameDeps } from "./same-deps";

const VARIANT_NAMES: Record<GridCellVariant, string> = {
  "short-text": "Short text",
  "long-text": "Long text",
  number: "Number",
  url: "URL",
  checkbox: "Checkbox",
  select: "Select",
  "multi-select": "Multi-select",
  date: "Date",
  file: "File",
  custom: "",
};

const VARIANT_ICONS: Partial<Record<GridCellVariant, typeof Type>> = {
  "short-text": Type,
  "long-text": Text,
  number: Hash,
  url: Link,
  checkbox: CheckSquare,
  select: List,
  "multi-select": ListChecks,
  date: Calendar,
  file: File,
};

// a header moves sideways only: no scrolling of the rows, and only at the outer tenth of the grid
const HEADER_AUTO_SCROLL = { threshold: { x: 0.1, y: 0 } };

export interface GridHeaderProps<T> {
  grid: DataGridApi<T>;
  /** The grid as of its latest render, for the menus' host callbacks. */
  live: RefObject<DataGridApi<T>>;
  layout: readonly ColumnLayout[];
  enableReorder: boolean;
  /** What the header draws from: it is drawn again only when one of these changes, not as rows arrive. */
  deps: readonly unknown[];
}

export const GridHeader = memo(GridHeaderView, (a, b) => sameDeps(a.deps, b.deps)) as <T>(props: GridHeaderProps<T>) => ReactNode;

function GridHeaderView<T>({ grid, live, layout, enableReorder }: GridHeaderProps<T>) {
  const { table } = grid;
  const sensors = useSensors(useSensor(PointerSensor, { activationConstraint: { distance: 8 } }), useSensor(TouchSensor, { activationConstraint: { delay: 250, tolerance: 5 } }));
  const headers = new Map(table.getFlatHeaders().map((h) => [h.column.id, h]));
  const movable = layout.filter((c) => c.id !== SELECT_COLUMN_ID && !c.pinned).map((c) => c.id);
  const onDragEnd = (event: DragEndEvent) => {
    const from = String(event.active.id);
    const to = event.over ? String(event.over.id) : null;
    if (!to || from === to) return;
    const order = table.getAllLeafColumns().map((c) => c.id);
    const current = table.getState().columnOrder.length > 0 ? [...table.getState().columnOrder, ...order.filter((id) => !table.getState().columnOrder.includes(id))] : order;
    const next = current.filter((id) => id !== from);
    next.splice(current.indexOf(to) > current.indexOf(from) ? next.indexOf(to) + 1 : next.indexOf(to), 0, from);
    table.setColumnOrder(next);
  };
  return (
    <div ref={grid.headerRef} role="rowgroup" data-slot="grid-header" className="shrink-0 sticky top-(--grid-header-top) z-10 bg-white dark:bg-(--d2)">
      <DndContext sensors={sensors} collisionDetection={pointerWithin} autoScroll={HEADER_AUTO_SCROLL} onDragEnd={onDragEnd}>
        <SortableContext items={enableReorder ? movable : []} strategy={horizontalListSortingStrategy}>
          <div role="row" data-slot="grid-header-row" aria-rowindex={1} className="flex w-full min-w-fit border-b border-gray-200 dark:border-(--d3)">
            {layout.map((column) => {
              const header = headers.get(column.id);
              return header ? <HeaderCell key={column.id} grid={grid} live={live} header={header} column={column} movable={enableReorder && movable.includes(column.id)} /> : null;
            })}
          </div>
        </SortableContext>
      </DndContext>
    </div>
  );
}

function HeaderCell<T>({ grid, live, header, column, movable }: { grid: DataGridApi<T>; live: RefObject<DataGridApi<T>>; header: Header<T, unknown>; column: ColumnLayout; movable: boolean }) {
  const { setNodeRef, attributes, listeners, transform, isDragging } = useSortable({ id: column.id, disabled: !movable });
  const meta = header.column.columnDef.meta as GridColumnMeta | undefined;
  const style: CSSProperties = { ...column.style, transform: transform ? `translate3d(${transform.x}px, 0, 0)` : undefined };
  const label = meta?.label ?? (typeof header.column.columnDef.header === "string" ? header.column.columnDef.header : header.column.id);
  const isSelect = column.id === SELECT_COLUMN_ID;
  return (
    <div
      ref={setNodeRef}
      data-slot="grid-header-cell"
      data-column-id={column.id}
      data-pinned={column.pinned || undefined}
      aria-sort={header.column.getIsSorted() === "asc" ? "ascending" : header.column.getIsSorted() === "desc" ? "descending" : undefined}
      style={style}
      {...(movable ? { ...attributes, ...listeners } : {})}
      role="columnheader"
      className={cn(
        "group/header relative flex h-9 items-center gap-1 border-r border-gray-100 px-2 text-xs font-medium text-gray-600 dark:border-(--d3) dark:text-gray-300",
        column.pinned && "sticky z-[2] bg-white dark:bg-(--d2)",
        column.edge && column.pinned === "left" && "shadow-[inset_-4px_0_4px_-4px_rgba(0,0,0,0.15)]",
        movable && "cursor-grab",
        isDragging && "z-20 bg-gray-100 opacity-80",
        grid.meta.columnHeaderClassName,
      )}
    >
      {isSelect ? <SelectAllBox grid={grid} /> : <ColumnLabel grid={grid} live={live} header={header} label={label} meta={meta} />}
      {header.column.getCanResize() && !isSelect && (
        <div
          role="separator"
          aria-label={`Resize ${label} column`}
          aria-orientation="vertical"
          data-slot="grid-resize-handle"
          onPointerDown={(e) => e.stopPropagation()}
          onMouseDown={(e) => {
            e.stopPropagation();
            header.getResizeHandler()(e);
          }}
          onTouchStart={(e) => {
            e.stopPropagation();
            header.getResizeHandler()(e);
          }}
          onDoubleClick={() => header.column.resetSize()}
          className="absolute top-0 right-0 h-full w-0.5 cursor-col-resize bg-transparent hover:bg-vorn"
        />
      )}
    </div>
  );
}

function SelectAllBox<T>({ grid }: { grid: DataGridApi<T> }) {
  const { table } = grid;
  const own = table.getColumn(SELECT_COLUMN_ID)?.columnDef.header;
  if (typeof own === "function" && own.length > 0) return <>{(own as (ctx: unknown) => ReactNode)(table.getFlatHeaders().find((h) => h.column.id === SELECT_COLUMN_ID)!.getContext())}</>;
  const all = table.getIsAllRowsSelected();
  const some = table.getIsSomeRowsSelected();
  return (
    <Checkbox
      aria-label="select all"
      checked={all ? true : some ? "indeterminate" : false}
      onCheckedChange={(value) => grid.actions.applyRowSelection(value === true ? Object.fromEntries(grid.rows.map((r) => [r.id, true])) : {})}
    />
  );
}

function ColumnLabel<T>({ grid, live, header, label, meta }: { grid: DataGridApi<T>; live: RefObject<DataGridApi<T>>; header: Header<T, unknown>; label: string; meta: GridColumnMeta | undefined }) {
  const { t } = useTranslation();
  const column = header.column;
  const variant = meta?.cell?.variant;
  const Icon = variant ? VARIANT_ICONS[variant] : undefined;
  const sorted = column.getIsSorted();
  const pinned = column.getIsPinned();
  const kind = variant === "number" || meta?.dataType === "number" ? "number" : variant === "date" || meta?.dataType === "date" ? "date" : "other";
  const summaries = grid.meta.enableSummaries !== false && !grid.meta.hideSummaryRow && grid.meta.onColumnSummaryChange;
  const sortBy = (desc: boolean) => grid.store.set("sorting", (now) => (now.some((s) => s.id === column.id) ? now.map((s) => (s.id === column.id ? { id: column.id, desc } : s)) : [...now, { id: column.id, desc }]));
  const pin = (side: "left" | "right") => column.pin(pinned === side ? false : side);
  return (
    <DropdownMenu>
      <Tooltip>
        <TooltipTrigger asChild>
          <span className="flex min-w-0 flex-1 items-center gap-1.5">
            {meta?.icon ?? (Icon ? <Icon className="size-3.5 shrink-0 text-gray-400" aria-hidden /> : null)}
            <span className="truncate">{meta?.label || typeof header.column.columnDef.header !== "function" ? label : flexRender(header.column.columnDef.header, header.getContext())}</span>
            {sorted === "asc" && <ArrowUp className="size-3 shrink-0" aria-hidden />}
            {sorted === "desc" && <ArrowDown className="size-3 shrink-0" aria-hidden />}
          </span>
        </TooltipTrigger>
        <TooltipContent>{(variant && VARIANT_NAMES[variant]) || label}</TooltipContent>
      </Tooltip>
      <DropdownMenuTrigger
        aria-label={`${label} ${t("column_menu", "menu")}`}
        data-slot="grid-column-menu-trigger"
        onPointerDown={(e) => {
          e.stopPropagation();
          if (e.button === 0) grid.actions.selectColumn(column.id);
        }}
        className="rounded p-0.5 opacity-60 hover:bg-gray-100 hover:opacity-100 group-hover/header:opacity-100 dark:hover:bg-(--d3)"
      >
        <ChevronDown className="size-3.5" aria-hidden />
      </DropdownMenuTrigger>
      <DropdownMenuContent align="start" data-grid-popover="" className="w-56">
        {column.getCanSort() && (
          <>
            <DropdownMenuItem onSelect={() => sortBy(false)} data-checked={sorted === "asc" || undefined}>
              <ArrowUp className="size-4" aria-hidden /> {t("sort_asc", "Classificar em ordem crescente")}
            </DropdownMenuItem>
            <DropdownMenuItem onSelect={() => sortBy(true)} data-checked={sorted === "desc" || undefined}>
              <ArrowDown className="size-4" aria-hidden /> {t("sort_desc", "Classificar em ordem decrescente")}
            </DropdownMenuItem>
            {sorted && (
              <DropdownMenuItem onSelect={() => grid.store.set("sorting", (now) => now.filter((s) => s.id !== column.id))}>
                <X className="size-4" aria-hidden /> {t("remove_sort", "Remover ordenação")}
              </DropdownMenuItem>
            )}
            <DropdownMenuSeparator />
          </>
        )}
        {column.getCanPin() && (
          <>
            <DropdownMenuItem onSelect={() => pin("left")}>
              {pinned === "left" ? <PinOff className="size-4" aria-hidden /> : <Pin className="size-4" aria-hidden />}
              {pinned === "left" ? t("unpin_from_left", "Desafixar da esquerda") : t("pin_to_left", "Fixar à esquerda")}
            </DropdownMenuItem>
            <DropdownMenuItem onSelect={() => pin("right")}>
              {pinned === "right" ? <PinOff className="size-4" aria-hidden /> : <Pin className="size-4" aria-hidden />}
              {pinned === "right" ? t("unpin_from_right", "Desafixar da direita") : t("pin_to_right", "Fixar à direita")}
            </DropdownMenuItem>
          </>
        )}
        {column.getCanHide() && (
          <DropdownMenuItem
            onSelect={() => {
              const hide = live.current.meta.onColumnVisibilityChange;
              if (hide) hide(column.id, false);
              else column.toggleVisibility(false);
            }}
          >
            <EyeOff className="size-4" aria-hidden /> {t("hide_column", "Ocultar coluna")}
          </DropdownMenuItem>
        )}
        {summaries && (
          <>
            <DropdownMenuSeparator />
            <DropdownMenuSub>
              <DropdownMenuSubTrigger>
                <Sigma className="size-4" aria-hidden /> {t("calculate", "Calcular")}
              </DropdownMenuSubTrigger>
              <DropdownMenuSubContent data-grid-popover="">
                <SummaryMenuItems grid={grid} live={live} columnId={column.id} kind={kind} />
              </DropdownMenuSubContent>
            </DropdownMenuSub>
          </>
        )}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
