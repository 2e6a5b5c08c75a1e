import {
  getCoreRowModel,
  useReactTable,
  type ColumnDef,
  type OnChangeFn,
  type Row,
  type RowSelectionState,
  type Table,
} from "@tanstack/react-table";
import type { ReactNode } from "react";

export interface GridMenuItem {
  key: string;
  label: string;
  icon?: ReactNode;
  disabled?: boolean;
  onSelect: () => void;
  variant?: "default" | "destructive";
  className?: string;
  separatorBefore?: boolean;
}

export interface GridColumnMeta {
  label?: string;
  icon?: ReactNode;
  /** The column takes the width left over. */
  grow?: boolean;
}

export interface DataGridMeta<T> {
  /** The row whose `uuid` is this is the card open in task details. */
  activeCardUuid?: string | null;
  /** Items of the right-click menu for the rows it acts on; none shows no menu. */
  getContextMenuItems?: (context: { rows: Row<T>[] }) => GridMenuItem[];
}

export interface DataGridOptions<T> {
  data: T[];
  columns: ColumnDef<T>[];
  getRowId: (row: T) => string;
  enableRowSelection?: boolean;
  rowSelection?: RowSelectionState;
  onRowSelectionChange?: OnChangeFn<RowSelectionState>;
  meta?: DataGridMeta<T>;
}

export const SELECT_COLUMN_ID = "select";

/** The grid's table: the caller's columns after the check column, selection by row id. */
export function useDataGrid<T>({ data, columns, getRowId, enableRowSelection = false, rowSelection = {}, onRowSelectionChange, meta }: DataGridOptions<T>): Table<T> {
  const all: ColumnDef<T>[] = enableRowSelection ? [{ id: SELECT_COLUMN_ID, size: 32, enableResizing: false, enableSorting: false, header: () => null, cell: () => null }, ...columns] : columns;
  // eslint-disable-next-line react-hooks/incompatible-library -- the table hands back functions by design
  return useReactTable({
    data,
    columns: all,
    getRowId,
    getCoreRowModel: getCoreRowModel(),
    enableRowSelection,
    state: { rowSelection },
    onRowSelectionChange,
    meta,
  });
}
