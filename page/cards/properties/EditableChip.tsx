// A chip that, where it may be edited, opens its editor in a popover under
// it (the task panel's priority and due date, the list's priority cell);
// elsewhere the bare chip.
import { Check, Flag } from "lucide-react";
import type { ReactNode } from "react";
import { i18n } from "../../core/translations/translations";
import { Popover, PopoverContent, PopoverTrigger } from "../../core/ui";
import { priorityOptions, type CardPriority } from "../card-record";

export interface EditableChipProps {
  /** The trigger's accessible name. */
  label: string;
  canEdit: boolean;
  open: boolean;
  onOpenChange: (open: boolean) => void;
  triggerClassName?: string;
  contentClassName?: string;
  /** Traps the pointer in the editor (a date picker with its own inputs). */
  modal?: boolean;
  editor: ReactNode;
  /** The chip as shown. */
  children: ReactNode;
}

export function EditableChip({ label, canEdit, open, onOpenChange, triggerClassName, contentClassName, modal, editor, children }: EditableChipProps) {
  if (!canEdit) return <>{children}</>;
  return (
    <Popover open={open} onOpenChange={onOpenChange} {...(modal ? { modal } : {})}>
      <PopoverTrigger asChild>
        <button type="button" aria-label={label} className={triggerClassName}>
          {children}
        </button>
      </PopoverTrigger>
      <PopoverContent className={contentClassName} align="start">
        {editor}
      </PopoverContent>
    </Popover>
  );
}

/** The four priorities to choose from; choosing the one already set clears it. */
export function PriorityOptions({ current, onChoose }: { current: CardPriority | null; onChoose: (next: CardPriority | null) => void }) {
  const t = (key: string, fallback: string) => i18n.t(key, fallback);
  return (
    <ul role="listbox" aria-label={t("priority_text", "Prioridade")}>
      {priorityOptions.map((o) => (
        <li key={o.value}>
          <button
            type="button"
            role="option"
            aria-selected={o.value === current}
            className="flex w-full items-center gap-2 rounded px-2 py-1.5 text-sm hover:bg-muted"
            onClick={() => onChoose(o.value === current ? null : o.value)}
          >
            <Flag className="size-3.5" style={{ color: o.color }} fill={o.color} aria-hidden />
            <span className="flex-1 text-left">{t(o.key, o.value)}</span>
            {o.value === current && <Check className="size-4" aria-hidden />}
          </button>
        </li>
      ))}
    </ul>
  );
}
