// The row menu of a column table (right click): open, move and delete, each
// offered by the environment role that may do it (the service checks again).
import { useState, type MouseEvent, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { ContextMenu, ContextMenuContent, ContextMenuItem, ContextMenuTrigger } from "../../core/ui";
import type { ListRow } from "./list-row";

export interface RowActions {
  canMove: boolean;
  canDelete: boolean;
  move: (row: ListRow) => void;
  remove: (row: ListRow) => void;
}

export function RowActionsMenu({
  actions,
  rowOf,
  onOpen,
  children,
}: {
  actions: RowActions;
  rowOf: (index: number) => ListRow | undefined;
  onOpen: (row: ListRow) => void;
  children: ReactNode;
}) {
  const { t } = useTranslation();
  const [row, setRow] = useState<ListRow | null>(null);
  const pick = (event: MouseEvent) => {
    const el = (event.target as HTMLElement).closest("[data-row-index]");
    const found = el ? rowOf(Number(el.getAttribute("data-row-index"))) : undefined;
    // rows the service does not know yet have nothing to open, move or delete
    if (!found || found.id <= 0 || !Number.isInteger(found.id)) {
      event.preventDefault();
      setRow(null);
      return;
    }
    setRow(found);
  };
  return (
    <ContextMenu onOpenChange={(open) => !open && setRow(null)}>
      <ContextMenuTrigger asChild onContextMenu={pick}>
        {children}
      </ContextMenuTrigger>
      {row && (
        <ContextMenuContent data-slot="list-row-menu">
          <ContextMenuItem onSelect={() => onOpen(row)}>{t("open_text", "Abrir")}</ContextMenuItem>
          {actions.canMove && <ContextMenuItem onSelect={() => actions.move(row)}>{t("move_text", "Mover")}</ContextMenuItem>}
          {actions.canDelete && (
            <ContextMenuItem className="text-red-600" onSelect={() => actions.remove(row)}>
              {t("delete_text", "Excluir")}
            </ContextMenuItem>
          )}
        </ContextMenuContent>
      )}
    </ContextMenu>
  );
}
