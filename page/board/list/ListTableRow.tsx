// One row of a column table. A row starts plain (its cells as markup) and
// turns live (pickers, editors, hover tools) once the pointer enters it or
// it gets focus, staying live until it scrolls out: scrolling past rows
// draws only what they show, and a row being edited keeps its editors.
import type { TFunction } from "i18next";
import { List } from "lucide-react";
import { memo, useEffect, useRef, useState, type FocusEvent, type ReactNode } from "react";
import { flushSync } from "react-dom";
import { useTranslation } from "react-i18next";
import { Checkbox, cn } from "../../core/ui";
import { CreatedCell } from "./cells/CreatedCell";
import { DescriptionCell } from "./cells/DescriptionCell";
import { DueDateCell } from "./cells/DueDateCell";
import { LabelsCell } from "./cells/LabelsCell";
import { plainCell } from "./cells/PlainCells";
import { PriorityCell } from "./cells/PriorityCell";
import { ResponsiblesCell } from "./cells/ResponsiblesCell";
import { TitleCell } from "./cells/TitleCell";
import { DRAFT_ROW_ID, type ListRow } from "./list-row";
import type { ListColumnSpec } from "./table-columns";

export const ROW_HEIGHT = 36;
const FOCUSABLE = "button, [tabindex], input, textarea";

export interface ListTableRowProps {
  index: number;
  row: ListRow;
  version: string;
  top: number;
  fields: readonly ListColumnSpec[];
  canEdit: boolean;
  selected: boolean;
  anySelected: boolean;
  onToggle: (id: number) => void;
  onOpen: (row: ListRow, rows: readonly ListRow[]) => void;
  allRows: readonly ListRow[];
  onConfirmDraft: (title: string) => void;
  onCancelDraft: () => void;
  t: TFunction;
  /** Changes whenever a chosen value still waiting for the column data changes (plain cells show those too). */
  pendingVersion: number;
  /** The last minute tick: due-date labels ("Hoje", overdue) follow the clock. */
  minute: number;
  /** The environment hides fields without a value ("Ocultar campos vazios"). */
  hideEmpty: boolean;
}

// drawn again only when the row's version, place, fields, selection or shown pending values change
export const ListTableRow = memo(
  function ListTableRow(p: ListTableRowProps) {
    const { row } = p;
    const draft = row.id === DRAFT_ROW_ID;
    const [live, setLive] = useState(draft);
    const box = useRef<HTMLDivElement>(null);
    // synchronously, so the press that follows the pointer lands on the live control
    const goLive = () => {
      if (!live) flushSync(() => setLive(true));
    };
    const onFocus = (event: FocusEvent) => {
      if (live) return;
      const column = (event.target as HTMLElement).closest('[role="cell"]')?.getAttribute("data-column");
      goLive();
      // the plain control that took the focus was replaced: hand it to its live counterpart
      if (column && !(event.target as HTMLElement).isConnected) {
        box.current?.querySelector<HTMLElement>(`[role="cell"][data-column="${column}"] :is(${FOCUSABLE})`)?.focus();
      }
    };
    const cell = (f: ListColumnSpec): ReactNode => (live ? <LiveCell field={f} {...p} /> : plainCell(f.id, p));
    return (
      <div
        ref={box}
        role="row"
        data-slot="list-row"
        data-row-index={p.index}
        data-card-id={draft ? undefined : String(row.id)}
        aria-selected={p.selected || undefined}
        onPointerEnter={goLive}
        // a row drawn under a pointer at rest gets no enter: the pointer's next step onto one of its parts counts
        onPointerOver={goLive}
        onFocus={onFocus}
        style={{ transform: `translateY(${p.top}px)`, height: ROW_HEIGHT }}
        className={cn("group/row absolute top-0 left-0 flex w-full border-b border-gray-100 hover:bg-gray-50", p.selected && "bg-vorn/5")}
      >
        {p.fields.map((f) => (
          <div key={f.id} role="cell" data-column={f.id} style={{ width: f.width }} className="relative flex shrink-0 items-center overflow-visible px-2">
            {!draft || f.id === "title" ? cell(f) : null}
          </div>
        ))}
      </div>
    );
  },
  (a, b) =>
    a.version === b.version &&
    a.top === b.top &&
    a.index === b.index &&
    a.fields === b.fields &&
    a.selected === b.selected &&
    a.anySelected === b.anySelected &&
    a.canEdit === b.canEdit &&
    a.allRows === b.allRows &&
    a.row.uuid === b.row.uuid &&
    a.t === b.t &&
    a.pendingVersion === b.pendingVersion &&
    a.minute === b.minute &&
    a.hideEmpty === b.hideEmpty,
);

function LiveCell({ field, ...p }: ListTableRowProps & { field: ListColumnSpec }) {
  const { row } = p;
  const open = (r: ListRow) => p.onOpen(r, p.allRows);
  switch (field.id) {
    case "select":
      if (!p.canEdit || row.id <= 0 || !Number.isInteger(row.id)) return null;
      return (
        <span className="group/select flex items-center">
          <List className={cn("size-4 text-gray-400", p.anySelected || p.selected ? "hidden" : "group-hover/row:hidden")} aria-hidden />
          <Checkbox
            aria-label={p.t("pipeline_data_select_row", "Selecionar linha")}
            checked={p.selected}
            onCheckedChange={() => p.onToggle(row.id)}
            className={cn(!(p.anySelected || p.selected) && "hidden group-hover/row:flex")}
          />
        </span>
      );
    case "title":
      return row.id === DRAFT_ROW_ID ? (
        <NewRowTitleEditor onConfirm={p.onConfirmDraft} onCancel={p.onCancelDraft} />
      ) : (
        <TitleCell row={row} canEdit={p.canEdit} onOpen={open} />
      );
    case "description":
      return <DescriptionCell row={row} canEdit={p.canEdit} />;
    case "label_cards_active":
      return <LabelsCell row={row} canEdit={p.canEdit} />;
    case "createdAt":
      return <CreatedCell row={row} />;
    case "dueDate":
      return <DueDateCell row={row} canEdit={p.canEdit} />;
    case "priority":
      return <PriorityCell row={row} canEdit={p.canEdit} />;
    case "responsable":
      return <ResponsiblesCell row={row} canEdit={p.canEdit} />;
  }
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
        if (e.key === "Enter") finish(true);
        else if (e.key === "Escape") finish(false);
      }}
      onBlur={() => finish(true)}
      className="h-7 w-full rounded-md border border-vorn bg-white px-2 text-sm outline-none dark:bg-(--d3)"
    />
  );
}
