import { format } from "date-fns";
import { inDisplayZone } from "../../core/time";
import { useState, type KeyboardEvent } from "react";
import { useTranslation } from "react-i18next";
import { STATUS_COLORS } from "../../cards";
import { hexToRgba } from "../../core/components";

export interface QuickAddProps {
  color?: string | null;
  /** Called once with the trimmed text; blank text or Escape call onCancel instead. */
  onSave: (title: string) => void;
  onCancel: () => void;
}

/** A tile-shaped input for a new card, saved with Enter or by leaving it. */
export function QuickAdd({ color, onSave, onCancel }: QuickAddProps) {
  const { t } = useTranslation();
  const [text, setText] = useState("");
  const [done, setDone] = useState(false);
  const [now] = useState(() => format(inDisplayZone(Date.now()), "dd/MM/yyyy HH:mm"));

  const finish = (save: boolean) => {
    if (done) return;
    setDone(true);
    const title = text.trim();
    if (save && title !== "") onSave(title);
    else onCancel();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "Enter") {
      event.preventDefault();
      finish(true);
    } else if (event.key === "Escape") {
      event.preventDefault();
      finish(false);
    }
  };

  return (
    <div data-slot="quick-add" className="relative flex flex-col gap-2 rounded-lg border border-gray-200 bg-white py-2.5 pr-2.5 pl-3.5 shadow-xs dark:bg-(--d2)">
      <span aria-hidden="true" className="absolute inset-y-2 left-0 w-1 rounded-r" style={{ backgroundColor: color || "#9ca3af" }} />
      <input
        autoFocus
        value={text}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={onKeyDown}
        onBlur={() => finish(true)}
        aria-label={t("enter_the_task", "Digite a tarefa")}
        placeholder={text === "" ? "Digite o nome da tarefa" : t("enter_the_task", "Digite a tarefa")}
        className="w-full bg-transparent text-sm font-medium outline-none placeholder:text-gray-400"
      />
      <div className="flex items-center gap-2 text-[11px] text-gray-500">
        <span
          className="rounded-full px-2 py-0.5 font-medium"
          style={{ backgroundColor: hexToRgba(STATUS_COLORS.pending, 0.15), color: STATUS_COLORS.pending }}
        >
          {t("pending_item", "Pendente")}
        </span>
        <span>{now}</span>
      </div>
    </div>
  );
}
