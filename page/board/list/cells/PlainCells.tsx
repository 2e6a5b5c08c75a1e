// The cells of a row as plain markup: what the live cells show, without
// their pickers, editors, menus and hover tools. Rows scrolling past are
// drawn this way; the row switches to its live cells as soon as the pointer
// enters it or it gets focus, before any press reaches a control.
import type { TFunction } from "i18next";
import { List } from "lucide-react";
import type { ReactNode } from "react";
import {
  cardStatusOf,
  LabelChips,
  normalizePriority,
  parseFlexibleDate,
  placementsOf,
  responsablesOf,
  ResponsiblesDisplay,
  STATUS_LOOK,
  StatusIcon,
} from "../../../cards";
import { Checkbox } from "../../../core/ui";
import type { ListRow } from "../list-row";
import type { ListColumnId } from "../table-columns";
import { DUE_DATE_TRIGGER_CLASS, DueDateText, PRIORITY_CELL_CLASS, PriorityPill, priorityTriggerClass, RemovePriorityButton } from "./cell-looks";
import { createdText } from "./copy-text";
import { pendingDescriptions, pendingDueDate, pendingPriorities, rowKeyOf, shownText } from "./pending-values";
import { isWritableRow } from "./row-update";

export interface PlainCellProps {
  row: ListRow;
  canEdit: boolean;
  selected: boolean;
  anySelected: boolean;
  t: TFunction;
  /** The environment hides fields without a value: an empty cell shows nothing. */
  hideEmpty: boolean;
}

export function plainCell(column: ListColumnId, p: PlainCellProps): ReactNode {
  const { row, canEdit, t } = p;
  const writable = canEdit && isWritableRow(row);
  switch (column) {
    case "select":
      if (!canEdit || row.id <= 0 || !Number.isInteger(row.id)) return null;
      // the box shows without hovering only while rows are being selected
      return (
        <span className="group/select flex items-center">
          {p.anySelected || p.selected ? (
            <Checkbox aria-label={t("pipeline_data_select_row", "Selecionar linha")} checked={p.selected} />
          ) : (
            <List className="size-4 text-gray-400" aria-hidden />
          )}
        </span>
      );
    case "title": {
      const state = cardStatusOf(row.dateConclusion, row.progress);
      const look = STATUS_LOOK[state];
      return (
        <div data-slot="list-title-cell" className="group/cell relative flex h-full w-full min-w-0 items-center gap-2">
          <span className="mr-1 inline-flex">
            <button type="button" aria-label={t(look.key, look.text)} data-status={state} className="inline-flex items-center rounded-full outline-none">
              <StatusIcon state={state} />
            </button>
          </span>
          <span data-slot="list-row-title" title={row.title} className="min-w-0 flex-1 truncate text-sm font-semibold">
            {row.title === "" ? t("untitled", "(Sem título)") : row.title}
          </span>
        </div>
      );
    }
    case "description": {
      const text = shownText(pendingDescriptions, rowKeyOf(row), row.description);
      return (
        <div data-slot="list-description-cell" className="group/cell relative flex h-full w-full min-w-0 items-center">
          <button type="button" className="min-w-0 flex-1 truncate text-left text-sm text-gray-600" title={text}>
            {text}
          </button>
        </div>
      );
    }
    case "label_cards_active":
      if (!canEdit) return null;
      return (
        <div data-slot="list-labels-cell" className="group/cell relative flex h-full w-full min-w-0 items-center">
          <button type="button" aria-label={t("labels_text", "Etiquetas")} className="flex h-full min-w-0 flex-1 items-center overflow-x-auto">
            <LabelChips className="flex-nowrap" placements={placementsOf(row.label_cards_active)} />
          </button>
        </div>
      );
    case "createdAt":
      return (
        <div data-slot="list-created-cell" className="group/cell relative flex h-full w-full items-center text-sm text-gray-600">
          {createdText(row.createdAt)}
        </div>
      );
    case "dueDate": {
      const pending = pendingDueDate(String(row.id));
      const shown = <DueDateText date={parseFlexibleDate(pending ? pending.value : row.dueDate)} overdue={row.is_overdue} t={t} />;
      return (
        <div data-slot="list-due-date-cell" className="group/cell relative flex h-full w-full items-center">
          {canEdit && row.id > 0 ? (
            <button type="button" aria-label={t("due_date_text", "Prazo de entrega")} className={DUE_DATE_TRIGGER_CLASS}>
              {shown}
            </button>
          ) : (
            shown
          )}
        </div>
      );
    }
    case "priority": {
      const priority = normalizePriority(shownText(pendingPriorities, rowKeyOf(row), normalizePriority(row.priority) ?? ""));
      const pill = priority ? <PriorityPill priority={priority} t={t} /> : null;
      if (!writable) return <div className="flex h-full items-center">{pill}</div>;
      return (
        <div data-slot="list-priority-cell" className={PRIORITY_CELL_CLASS}>
          <button type="button" aria-label={t("priority_text", "Prioridade")} className={priorityTriggerClass(priority !== null)}>
            {pill}
          </button>
          {priority && <RemovePriorityButton t={t} />}
        </div>
      );
    }
    case "responsable": {
      if (p.hideEmpty && row.responsable.length === 0) return null;
      const display = <ResponsiblesDisplay list={responsablesOf(row.responsable)} editable={writable} disabled={!writable} />;
      return (
        <div data-slot="list-responsibles-cell" className="group/cell relative flex h-full w-full min-w-0 items-center">
          {writable ? (
            <div role="button" tabIndex={0} data-slot="card-responsibles" className="group/resp flex min-h-[26px] cursor-pointer items-center">
              {display}
            </div>
          ) : (
            <div data-slot="card-responsibles" className="flex min-h-[26px] items-center">
              {display}
            </div>
          )}
        </div>
      );
    }
  }
}
