// The list's cells inside the data grid. A row starts plain (its cells as
// markup) and turns live (pickers, editors, hover tools) once the pointer
// enters it or it gets focus: the grid tells each cell which. What every cell
// of a table shares (role, selection, the opened rows, the new row's handlers)
// comes through one context, so the grid's rows stay memoised on the card.
import type { TFunction } from "i18next";
import { List } from "lucide-react";
import { createContext, useContext, useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { Checkbox, cn } from "../../core/ui";
import { displayValue, hasValue, InlineFieldCell, valueInInputs, type InputCard } from "../../grid";
import { CreatedCell } from "./cells/CreatedCell";
import { DescriptionCell } from "./cells/DescriptionCell";
import { DueDateCell } from "./cells/DueDateCell";
import { LabelsCell } from "./cells/LabelsCell";
import { plainCell } from "./cells/PlainCells";
import { PriorityCell } from "./cells/PriorityCell";
import { ResponsiblesCell } from "./cells/ResponsiblesCell";
import { TitleCell } from "./cells/TitleCell";
import { DRAFT_ROW_ID, type ListRow } from "./list-row";
import type { ListColumnId } from "./table-columns";

export interface ListTableShared {
  canEdit: boolean;
  selected: ReadonlySet<number>;
  onToggle: (id: number) => void;
  allSelected: boolean;
  onToggleAll: () => void;
  onOpen: (row: ListRow) => void;
  onConfirmDraft: (title: string) => void;
  onCancelDraft: () => void;
  hideEmpty: boolean;
  /** Changes whenever a chosen value still waiting for the column data changes (plain cells show those too). */
  pendingVersion: number;
  /** The last minute tick: due-date labels ("Hoje", overdue) follow the clock. */
  minute: number;
  /** The table's translator and language, asked for once rather than by every cell. */
  t: TFunction;
  language: string;
}

export const ListTableContext = createContext<ListTableShared | null>(null);

function useShared(): ListTableShared {
  const shared = useContext(ListTableContext);
  if (!shared) throw new Error("a list cell outside its table");
  return shared;
}

const isServerRow = (row: ListRow) => row.id > 0 && Number.isInteger(row.id);

/** The grid's context for a custom cell: its row and whether the row is live. */
export interface ListCellContext {
  row: { original: ListRow };
  live: boolean;
}

/** A cell of one of the list's own columns. */
export function ListCell({ id, context }: { id: ListColumnId; context: ListCellContext }) {
  const shared = useShared();
  const row = context.row.original;
  const draft = row.id === DRAFT_ROW_ID;
  if (draft) return id === "title" ? <NewRowTitleEditor onConfirm={shared.onConfirmDraft} onCancel={shared.onCancelDraft} /> : null;
  const selected = shared.selected.has(row.id);
  const anySelected = shared.selected.size > 0;
  if (!context.live) return plainCell(id, { row, canEdit: shared.canEdit, selected, anySelected, t: shared.t, hideEmpty: shared.hideEmpty });
  switch (id) {
    case "select":
      if (!shared.canEdit || !isServerRow(row)) return null;
      return (
        <span className="group/select flex items-center">
          <List className={cn("size-4 text-gray-400", anySelected || selected ? "hidden" : "group-hover/row:hidden")} aria-hidden />
          <Checkbox
            aria-label={shared.t("pipeline_data_select_row", "Selecionar linha")}
            checked={selected}
            onCheckedChange={() => shared.onToggle(row.id)}
            className={cn(!(anySelected || selected) && "hidden group-hover/row:flex")}
          />
        </span>
      );
    case "title":
      return <TitleCell row={row} canEdit={shared.canEdit} onOpen={shared.onOpen} />;
    case "description":
      return <DescriptionCell row={row} canEdit={shared.canEdit} />;
    case "label_cards_active":
      return <LabelsCell row={row} canEdit={shared.canEdit} />;
    case "createdAt":
      return <CreatedCell row={row} />;
    case "dueDate":
      return <DueDateCell row={row} canEdit={shared.canEdit} />;
    case "priority":
      return <PriorityCell row={row} canEdit={shared.canEdit} />;
    case "responsable":
      return <ResponsiblesCell row={row} canEdit={shared.canEdit} />;
  }
}

/** The select column's header: the table's select-all box. */
export function SelectAllHeader() {
  const shared = useShared();
  if (!shared.canEdit) return null;
  return <Checkbox aria-label={shared.t("pipeline_data_select_all", "Selecionar todos")} checked={shared.allSelected} onCheckedChange={shared.onToggleAll} />;
}

/** A custom field's value: its text while the row is plain, the field's editor once live. */
export function FieldCell({ field, context }: { field: InputCard; context: ListCellContext }) {
  const shared = useShared();
  const row = context.row.original;
  if (!isServerRow(row)) return null;
  if (!context.live) {
    const value = valueInInputs(row.inputs, field);
    // an empty value shows nothing until the row is live, where the editor offers itself
    const shown = displayValue({ ...value, type: field.type }, shared.language || "pt-BR");
    return (
      <span data-slot="list-field-cell" data-field={field.name} className="block truncate">
        {hasValue(shown) ? shown : ""}
      </span>
    );
  }
  return <InlineFieldCell field={field} inputs={row.inputs} card={{ id: row.id, uuid: row.uuid || null }} canEdit={shared.canEdit} slot="list-field-cell" className="w-full" />;
}

/** The title box of the row being typed: Enter or leaving confirms, Escape removes the row. */
function NewRowTitleEditor({ onConfirm, onCancel }: { onConfirm: (title: string) => void; onCancel: () => void }) {
  const { t } = useTranslation();
  const [text, setText] = useState("");
  const done = useRef(false);
  const box = useRef<HTMLInputElement>(null);
  // the row exists to be typed into
  useEffect(() => box.current?.focus(), []);
  const finish = (confirm: boolean) => {
    if (done.current) return;
    done.current = true;
    if (confirm) onConfirm(text);
    else onCancel();
  };
  return (
    <input
      ref={box}
      data-slot="list-new-row-title"
      aria-label={t("enter_a_title", "Digite um título...")}
      placeholder={t("enter_a_title", "Digite um título...")}
      value={text}
      onChange={(e) => setText(e.target.value)}
      onKeyDown={(e) => {
        // the box's own keys: the grid does not move or stop editing on them
        if (e.key === "Enter" || e.key === "Escape") e.stopPropagation();
        if (e.key === "Enter") finish(true);
        else if (e.key === "Escape") finish(false);
      }}
      onBlur={(e) => {
        // the grid moving its focus to the box's own cell (as it does for a row it inserted) hands it back
        if (e.relatedTarget && e.relatedTarget === e.currentTarget.closest('[data-slot="grid-cell"]')) {
          e.currentTarget.focus();
          return;
        }
        finish(true);
      }}
      className="h-7 w-full rounded-md border border-vorn bg-white px-2 text-sm outline-none dark:bg-(--d3)"
    />
  );
}
