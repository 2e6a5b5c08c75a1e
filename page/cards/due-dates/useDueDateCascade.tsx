// The question asked when a new due date is earlier than some subtasks'.
import { format } from "date-fns";
import { useCallback, useRef, useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import {
  AlertDialog,
  AlertDialogAction,
  AlertDialogCancel,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
} from "../../core/ui";
import { runWithCascade, type CascadeFields, type CascadeSubtask } from "./cascade";

export const CASCADE_SHOWN = 8;

/** "dd/MM/yyyy HH:mm" of a subtask's date; a first blank reads as "T"; unreadable shows nothing. */
export function cascadeDateText(text: string | null | undefined): string {
  if (!text) return "";
  const date = new Date(text.includes("T") ? text : text.replace(" ", "T"));
  return Number.isNaN(date.getTime()) ? "" : format(date, "dd/MM/yyyy HH:mm");
}

function CascadeDialog({ subtasks, onAnswer }: { subtasks: CascadeSubtask[]; onAnswer: (confirmed: boolean) => void }) {
  const { t } = useTranslation();
  const beyond = subtasks.length - CASCADE_SHOWN;
  return (
    <AlertDialog open onOpenChange={(open) => !open && onAnswer(false)}>
      <AlertDialogContent onClick={(event) => event.stopPropagation()}>
        <AlertDialogHeader>
          <AlertDialogTitle>{t("due_date_cascade_title", "Subtarefas vencem depois do novo prazo")}</AlertDialogTitle>
          <AlertDialogDescription>
            {t("due_date_cascade_description", "Estas subtarefas têm prazo posterior ao que você acabou de definir. Quer puxar o prazo delas junto?")}
          </AlertDialogDescription>
        </AlertDialogHeader>
        <ul className="max-h-48 space-y-1 overflow-y-auto text-sm">
          {subtasks.slice(0, CASCADE_SHOWN).map((s) => (
            <li key={s.id} className="flex items-center gap-3 rounded-md px-2 py-1 odd:bg-muted/50">
              <span className="min-w-0 flex-1 truncate">{s.title || `#${s.id}`}</span>
              <span className="shrink-0 tabular-nums text-muted-foreground">{cascadeDateText(s.due_date)}</span>
            </li>
          ))}
          {beyond > 0 ? <li className="px-2 text-muted-foreground">{t("due_date_cascade_more", "e mais {{count}}", { count: beyond })}</li> : null}
        </ul>
        <AlertDialogFooter>
          <AlertDialogCancel onClick={() => onAnswer(false)}>{t("cancel", "Cancelar")}</AlertDialogCancel>
          <AlertDialogAction onClick={() => onAnswer(true)}>{t("due_date_cascade_confirm", "Puxar junto")}</AlertDialogAction>
        </AlertDialogFooter>
      </AlertDialogContent>
    </AlertDialog>
  );
}

/** `withCascade` around a due-date write, and the dialog the caller draws. */
export function useDueDateCascade(): {
  cascadeDialog: ReactNode;
  withCascade: <T>(write: (extra: CascadeFields) => Promise<T>) => Promise<T>;
} {
  const [asked, setAsked] = useState<CascadeSubtask[] | null>(null);
  const answer = useRef<((confirmed: boolean) => void) | null>(null);

  const confirm = useCallback(
    (subtasks: CascadeSubtask[]) =>
      new Promise<boolean>((resolve) => {
        answer.current = resolve;
        setAsked(subtasks);
      }),
    [],
  );
  const withCascade = useCallback(<T,>(write: (extra: CascadeFields) => Promise<T>) => runWithCascade(write, confirm), [confirm]);

  const onAnswer = (confirmed: boolean) => {
    const resolve = answer.current;
    answer.current = null;
    setAsked(null);
    resolve?.(confirmed);
  };

  return { cascadeDialog: asked ? <CascadeDialog subtasks={asked} onAnswer={onAnswer} /> : null, withCascade };
}
