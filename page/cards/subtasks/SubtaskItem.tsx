// One subtask as a row: status, title edited in place, badges, due date,
// priority, responsible people and the open button, with its context menu.
import { useEffect, useRef, useState } from "react";
import { format } from "date-fns";
import { ExternalLink, GripVertical, ListTree, NotebookText } from "lucide-react";
import { useTranslation } from "../../core/translations";
import { Button, ContextMenu, ContextMenuContent, ContextMenuItem, ContextMenuSeparator, ContextMenuTrigger, Tooltip, TooltipContent, TooltipTrigger, cn, toast } from "../../core/ui";
import { hasCardDescription } from "../../editor";
import { serverIdOf } from "../card-record";
import { DateModalButton } from "../due-dates/DateModalButton";
import { parseFlexibleDate } from "../card-times";
import { openMoveCard } from "../move-share/move-dialogs";
import { ResponsableModalButton } from "../people/ResponsableModalButton";
import type { Responsable } from "../people/responsible-entries";
import { TaskStatusControl, type StatusMutation } from "../status/TaskStatusControl";
import { toServerDateTime } from "../card-times";
import { isTemporaryRow, rowKeyOf, serviceIdOfRow, type ChildRow, type ChildScreen } from "../child-rows";
import { PriorityCell } from "./PriorityCell";
import { SubtaskFieldCells } from "./subtask-field-slots";
import { useChildTitleMutation } from "./title-mutation";
import { typedTitles } from "./typed-titles";

// the done screen's date column holds a completion time ("dd/MM/yyyy HH:mm")
// (the custom-field columns chosen for the table sit between the title and the date)
export const subtaskGrid = (screen: ChildScreen) =>
  cn("grid items-center gap-1", screen === "finish" ? "grid-cols-[minmax(9rem,1fr)_auto_110px_45px_35px_30px]" : "grid-cols-[minmax(9rem,1fr)_auto_50px_45px_35px_30px]");
const SAVE_DELAY_MS = 500;

export interface SubtaskItemProps {
  row: ChildRow;
  card_id: number;
  parentDueDate: string | null;
  slug: ChildScreen;
  onMutateStatus: (change: StatusMutation) => Promise<{ ok: boolean } | void>;
  onDeleteRequest: (row: ChildRow, typedTitle: string) => void;
  onOpenTask: (uuid: string, title: string) => void;
  isPrivate: boolean;
  canEditContent: boolean;
  isRecentlyCreated: boolean;
  /** The drag handle's listeners, when the row can be dragged. */
  dragHandle?: Record<string, unknown>;
  /** The environment whose chosen custom fields the row shows. */
  fieldsEnvironmentId: number;
}

export function SubtaskItem({ row, card_id, parentDueDate, slug, onMutateStatus, onDeleteRequest, onOpenTask, isPrivate, canEditContent, isRecentlyCreated, dragHandle, fieldsEnvironmentId }: SubtaskItemProps) {
  const { t } = useTranslation();
  const { mutateAsync: saveTitle } = useChildTitleMutation("subtask");
  const key = rowKeyOf(row);
  const [text, setText] = useState(() => typedTitles.get(key) ?? row.title ?? "");
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const temporary = isTemporaryRow(row);
  const id = serverIdOf(row.id);

  // a row from the service shows a title changed elsewhere unless something is typed into it
  // (a focused field that nothing was typed into follows too: leaving it then sends nothing)
  const [shownTitle, setShownTitle] = useState(row.title);
  if (shownTitle !== row.title) {
    setShownTitle(row.title);
    if (typedTitles.get(key) === undefined) setText(row.title ?? "");
  }
  useEffect(() => {
    if (typedTitles.get(key) === (row.title ?? "")) typedTitles.drop([key, row.id as string | number]);
  }, [row.title, key, row.id]);

  const save = async () => {
    if (timer.current) clearTimeout(timer.current);
    timer.current = null;
    // read now: the row drawn with its temporary id may already have been answered
    const id = serviceIdOfRow(row);
    if (id === undefined) return;
    const title = (typedTitles.get(key) ?? text).trim();
    if (title === "" || title === (row.title ?? "").trim()) return;
    try {
      await saveTitle({ id, title, parent_card_id: card_id, shouldInvalidate: !isRecentlyCreated });
      toast.success(t("subtask_name_updated", "Nome atualizado com sucesso!"));
    } catch {
      toast.error(t("error_updating_task", "Erro ao atualizar tarefa"));
    }
  };
  // a row that goes while its title waits to be sent (or is still being typed) sends it on the way out
  const saveRef = useRef(save);
  useEffect(() => {
    saveRef.current = save;
  });
  useEffect(
    () => () => {
      if (timer.current) clearTimeout(timer.current);
      void saveRef.current();
    },
    [],
  );

  const open = async () => {
    if (temporary) {
      toast.info(t("subtask_still_saving", "Aguarde: a subtarefa ainda está sendo salva."));
      return;
    }
    if (timer.current) await save();
    onOpenTask(String(row.uuid), (typedTitles.get(key) ?? text) || (row.title ?? ""));
  };

  const done = Boolean(row.date_conclusion);
  const locked = !canEditContent;
  const children = Array.isArray((row as { subtasks?: unknown }).subtasks) ? ((row as { subtasks: unknown[] }).subtasks.length ?? 0) : 0;
  const parentDue = parentFlexible(parentDueDate);

  return (
    <ContextMenu>
      <ContextMenuTrigger asChild>
        <div data-subtask-id={row.uuid ?? ""} data-slot="subtask-row" data-done={done ? "true" : "false"} className={cn(subtaskGrid(slug), "group rounded-md border-b px-1 py-1 hover:bg-muted/50")}>
          <div className="flex min-w-0 items-center gap-1.5">
            <button
              type="button"
              aria-label="Arrastar"
              disabled={!dragHandle || isRecentlyCreated || locked}
              className="cursor-grab text-muted-foreground opacity-0 group-hover:opacity-100 disabled:cursor-default disabled:opacity-0"
              {...(dragHandle && !isRecentlyCreated && !locked ? dragHandle : {})}
            >
              <GripVertical className="size-4" />
            </button>
            <TaskStatusControl
              item_id={row.id ?? ""}
              item_uuid={row.uuid ?? null}
              status={row.date_conclusion ?? null}
              statusProgress={row.progress ?? null}
              onMutateStatus={onMutateStatus}
              shouldInvalidate={!isRecentlyCreated}
              disabled={locked || temporary}
            />
            <input
              id={`subtask-input-${row.id}`}
              value={text}
              readOnly={locked}
              placeholder={t("add_title_placeholder", "Adicionar Titulo...")}
              aria-label={t("title_text", "Titulo")}
              onChange={(event) => {
                setText(event.target.value);
                typedTitles.set([row.__clientId, row.id as string | number], event.target.value);
              }}
              onBlur={() => {
                // a row whose create is not answered yet: the answer sends what was typed
                if (locked || serviceIdOfRow(row) === undefined) return;
                if (text.trim() === (row.title ?? "").trim()) return;
                if (timer.current) clearTimeout(timer.current);
                timer.current = setTimeout(() => void save(), SAVE_DELAY_MS);
              }}
              onKeyDown={(event) => {
                if (event.key === "Enter") event.currentTarget.blur();
              }}
              className={cn("min-w-0 flex-1 truncate bg-transparent text-sm outline-none placeholder:text-muted-foreground", done && "text-muted-foreground line-through")}
            />
            {hasCardDescription(row) && (
              <Badge label={t("description_text", "Descrição")}>
                <NotebookText className="size-3.5" />
              </Badge>
            )}
            {children > 0 && (
              <Badge label={t("sub_tasks", "Subtarefas")}>
                <ListTree className="size-3.5" />
                <span>{children}</span>
              </Badge>
            )}
          </div>
          <div className="flex">{temporary ? null : <SubtaskFieldCells row={row} environmentId={fieldsEnvironmentId} parentId={card_id} canEdit={!locked} />}</div>
          <div className="flex justify-center text-xs text-muted-foreground">
            {slug === "finish" ? (
              <span className="whitespace-nowrap">{row.date_conclusion ? formatShort(row.date_conclusion) : ""}</span>
            ) : id === undefined ? null : (
              <DateModalButton cardId={id} date={row.due_date ?? null} overdueFromBackend={(row as { is_overdue?: boolean }).is_overdue === true} maxDate={parentDue} parentCardId={serverIdOf(row.parent_card_id) ?? card_id} disabled={locked} shouldInvalidate={!isRecentlyCreated} />
            )}
          </div>
          <div className="flex justify-center">{id !== undefined && <PriorityCell cardId={id} priority={row.priority} parentCardId={serverIdOf(row.parent_card_id) ?? card_id} disabled={locked} shouldInvalidate={!isRecentlyCreated} />}</div>
          <div className="flex justify-center">
            {id !== undefined && <ResponsableModalButton subtask_id={id} listResponsable={(row.responsable ?? []) as unknown as Responsable[]} isPrivate={isPrivate} disabled={locked} shouldInvalidate={!isRecentlyCreated} />}
          </div>
          <div className="flex justify-center">
            <Button type="button" variant="outline" size="icon" aria-label={t("open_text", "Abrir")} className="size-6" onClick={() => void open()}>
              <ExternalLink className="size-3" />
            </Button>
          </div>
        </div>
      </ContextMenuTrigger>
      <ContextMenuContent>
        <ContextMenuItem
          disabled={locked || temporary}
          onSelect={() =>
            void onMutateStatus({
              id: row.id ?? "",
              prevStatus: row.date_conclusion ?? null,
              prevProgress: row.progress ?? null,
              nextStatus: done ? null : toServerDateTime(new Date()),
              nextProgress: null,
            })
          }
        >
          {done ? t("reopen_the_task", "Reabrir a tarefa") : t("mark_as_done", "Marcar como concluído")}
        </ContextMenuItem>
        <ContextMenuItem disabled={locked || temporary} onSelect={() => openMoveCard({ task: row as Record<string, unknown>, parentCardId: card_id })}>
          {t("move_task", "Mover tarefa")}
        </ContextMenuItem>
        {!locked && (
          <>
            <ContextMenuSeparator />
            <ContextMenuItem disabled={temporary} variant="destructive" onSelect={() => onDeleteRequest(row, typedTitles.get(key) ?? text)}>
              {t("exclude_item", "Excluir")}
            </ContextMenuItem>
          </>
        )}
      </ContextMenuContent>
    </ContextMenu>
  );
}

function Badge({ label, children }: { label: string; children: React.ReactNode }) {
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <span className="flex shrink-0 items-center gap-0.5 text-xs text-muted-foreground">{children}</span>
      </TooltipTrigger>
      <TooltipContent>{label}</TooltipContent>
    </Tooltip>
  );
}

const parentFlexible = (text: string | null) => (text ? parseFlexibleDate(text) : null);

function formatShort(text: string): string {
  const date = parseFlexibleDate(text);
  return date ? format(date, "dd/MM/yyyy HH:mm") : "";
}
