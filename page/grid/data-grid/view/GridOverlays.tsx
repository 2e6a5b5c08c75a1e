// The grid's context menu at the pointer and its paste dialog.
import { useTranslation } from "react-i18next";
import { Button, cn, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuSeparator, DropdownMenuTrigger } from "../../../core/ui";
import { useState } from "react";
import { useGridSelector } from "../model/grid-store";
import type { DataGridApi, GridMenuItem } from "../use-data-grid";

export function GridContextMenu<T>({ grid }: { grid: DataGridApi<T> }) {
  const { t } = useTranslation();
  const menu = useGridSelector(grid.store, (s) => s.contextMenu);
  const close = () => {
    grid.store.set("contextMenu", { open: false, x: menu.x, y: menu.y });
    requestAnimationFrame(() => grid.gridRef.current?.querySelector<HTMLElement>('[data-slot="grid-cell"][data-focused]')?.focus() ?? grid.gridRef.current?.focus());
  };
  if (!menu.open) return null;
  const indices = grid.actions.actedRowIndices();
  const rows = indices.flatMap((i) => (grid.rows[i] ? [grid.rows[i]!.original] : []));
  const openRow = () => indices[0] !== undefined && grid.openRow?.(indices[0]);
  const moveRows = () => grid.moveRows?.(indices);
  const items: GridMenuItem[] = grid.meta.getContextMenuItems
    ? grid.meta.getContextMenuItems({ rowIndices: indices, rows, close, openRow, deleteRows: () => void grid.actions.deleteRows(indices), moveRows, copyCells: () => void grid.actions.copy() })
    : [
        ...(grid.openRow ? [{ key: "open", label: t("open_text", "Abrir"), onSelect: openRow }] : []),
        { key: "copy", label: t("copy_text", "Copiar"), onSelect: () => void grid.actions.copy() },
        ...(grid.moveRows ? [{ key: "move", label: t("move_text", "Mover"), onSelect: moveRows, separatorBefore: true }] : []),
        ...(grid.canDeleteRows && !grid.readOnly ? [{ key: "delete", label: t("delete_text", "Excluir"), onSelect: () => void grid.actions.deleteRows(indices), variant: "destructive" as const, separatorBefore: true }] : []),
      ];
  if (items.length === 0) return null;
  return (
    <DropdownMenu open onOpenChange={(open) => !open && close()}>
      <DropdownMenuTrigger asChild>
        <span aria-hidden style={{ position: "fixed", left: menu.x, top: menu.y, width: 1, height: 1 }} />
      </DropdownMenuTrigger>
      <DropdownMenuContent align="start" data-grid-popover="" data-slot="grid-context-menu">
        {items.map((item) => (
          <div key={item.key}>
            {item.separatorBefore && <DropdownMenuSeparator />}
            <DropdownMenuItem disabled={item.disabled} onSelect={item.onSelect} className={cn(item.variant === "destructive" && "text-red-600 focus:text-red-600", item.className)}>
              {item.icon}
              {item.label}
            </DropdownMenuItem>
          </div>
        ))}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

export function PasteDialog<T>({ grid }: { grid: DataGridApi<T> }) {
  const { t } = useTranslation();
  const dialog = useGridSelector(grid.store, (s) => s.pasteDialog);
  const [expand, setExpand] = useState(true);
  const n = dialog.rowsNeeded;
  const cancel = () => grid.store.set("pasteDialog", { open: false, rowsNeeded: 0, clipboardText: "" });
  return (
    <Dialog open={dialog.open} onOpenChange={(open) => !open && cancel()}>
      <DialogContent data-grid-popover="" data-slot="grid-paste-dialog">
        <DialogHeader>
          <DialogTitle>{t("grid_paste_more_rows", "Do you want to add more rows?")}</DialogTitle>
          <DialogDescription>
            {n} {n === 1 ? t("grid_row_needed", "additional row is needed to paste everything from the clipboard.") : t("grid_rows_needed", "additional rows are needed to paste everything from the clipboard.")}
          </DialogDescription>
        </DialogHeader>
        <div role="radiogroup" className="flex flex-col gap-2 text-sm">
          {[true, false].map((choice) => (
            <label key={String(choice)} className="flex cursor-pointer items-start gap-2 rounded-md border border-gray-200 p-3 dark:border-(--d3)">
              <input type="radio" name="grid-paste-choice" checked={expand === choice} onChange={() => setExpand(choice)} className="mt-1" />
              <span>
                <span className="block font-medium">{choice ? t("grid_create_rows", "Create new rows") : t("grid_keep_rows", "Keep current rows")}</span>
                <span className="block text-gray-500">
                  {choice ? `${n} ${t("grid_create_rows_note", "new rows will be added and all data pasted")}` : t("grid_keep_rows_note", "Paste only what fits in the existing rows")}
                </span>
              </span>
            </label>
          ))}
        </div>
        <DialogFooter>
          <Button variant="outline" onClick={cancel}>
            {t("grid_cancel", "Cancel")}
          </Button>
          <Button onClick={() => void grid.actions.paste(expand)}>{t("grid_continue", "Continue")}</Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
