// The recurring list's rows and its own dialogs (edit, created tasks,
// removal), drawn from the controller of `useRecurringTasksList`.
import { formatDistanceToNowStrict } from "date-fns";
import { enUS, ptBR } from "date-fns/locale";
import { Check, MoreHorizontal, Plus, Repeat } from "lucide-react";
import { useTranslation } from "react-i18next";
import { describeRecurrence, openCreateTaskDialog, RecurrenceDialog, useRecurrenceInstances, useRemoveRecurrence } from "../../cards";
import { UserAvatar } from "../../core/components/UserAvatar";
import {
  AlertDialog,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
  Button,
  cn,
  Dialog,
  DialogContent,
  DialogHeader,
  DialogTitle,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
  toast,
} from "../../core/ui";
import type { RecurringRow } from "./recurring-items";
import type { RecurringTasksController } from "./use-recurring-tasks-list";

export function RecurringTasksList({ list, onCreate }: { list: RecurringTasksController; onCreate: () => void }) {
  const { t, i18n } = useTranslation();
  const tr = (key: string, fallback: string, values?: Record<string, unknown>) => t(key, { defaultValue: fallback, ...values });
  const locale = i18n.language.startsWith("pt") ? ptBR : enUS;
  const { items, search } = list;
  if (items === null || list.loading) {
    return <>{Array.from({ length: 3 }, (_, i) => <div key={i} className="h-16 animate-pulse rounded-xl bg-muted" />)}</>;
  }
  if (items.length === 0) {
    return (
      <div data-slot="recurring-empty" className="flex flex-col items-center gap-2 py-16 text-center">
        <Repeat className="size-10 text-muted-foreground" />
        <strong>{search ? t("recurrence_empty_search", "Nenhuma tarefa recorrente encontrada") : t("recurrence_empty_title", "Nenhuma tarefa recorrente")}</strong>
        <span className="max-w-sm text-sm text-muted-foreground">{t("recurrence_empty_desc", "Crie uma tarefa recorrente para que ela seja gerada automaticamente na frequência que você definir.")}</span>
        {!search && <NewRecurringButton onCreate={onCreate} />}
      </div>
    );
  }
  return (
    <>
      {items.map(({ row, people, canManage, environment }) => {
        const open = () => list.handleOpen(row);
        return (
          <div key={`${row.type}-${row.id}`} data-slot="recurring-row" data-active={row.active} className={cn("flex items-center gap-3 rounded-xl border bg-white p-3 dark:bg-(--d2)", !row.active && "opacity-70")}>
            <button type="button" disabled={row.type === "model"} onClick={open} className={cn("flex size-10 shrink-0 items-center justify-center rounded-full text-white", row.active ? "bg-linear-to-br from-violet-500 to-fuchsia-500" : "bg-gray-300")}>
              <Repeat className="size-5" />
            </button>
            <div className="min-w-0 flex-1">
              <div className="flex items-center gap-2">
                <button type="button" disabled={row.type === "model"} onClick={open} className="truncate text-left font-medium disabled:cursor-default">
                  {row.title || t("untitled", "Sem título")}
                </button>
                {row.type === "model" && <span className="rounded bg-muted px-1.5 text-xs">{t("recurrence_model_badge", "Modelo")}</span>}
                {row.isPrivate && <span className="rounded bg-muted px-1.5 text-xs">{t("private_text", "Privado")}</span>}
              </div>
              <div className="flex flex-wrap items-center gap-2 text-xs text-muted-foreground">
                <span title={describeRecurrence(row.info, tr)}>{describeRecurrence(row.info, tr)}</span>
                {environment && (
                  <span className="inline-flex items-center gap-1 rounded-full border px-2">
                    {environment.photo || "•"} {environment.name}
                  </span>
                )}
                {people.map((p) => (
                  <span key={p.id} className="inline-flex items-center gap-1">
                    <UserAvatar user={p} size="xs" disableTooltip />
                    {p.name}
                  </span>
                ))}
              </div>
            </div>
            <span data-slot="recurring-next" className="shrink-0 text-xs text-muted-foreground">
              {row.active
                ? row.nextRunAt
                  ? t("recurrence_next_in", { defaultValue: "Próxima em {{time}}", time: formatDistanceToNowStrict(new Date(`${row.nextRunAt.replace(" ", "T")}Z`), { locale }) })
                  : null
                : t("recurrence_paused", "Pausada")}
            </span>
            {canManage && (
              <DropdownMenu>
                <DropdownMenuTrigger asChild>
                  <button type="button" aria-label={t("options", "Opções")} className="rounded p-1 hover:bg-accent">
                    <MoreHorizontal className="size-4" />
                  </button>
                </DropdownMenuTrigger>
                <DropdownMenuContent align="end">
                  {row.type === "card" && <DropdownMenuItem onSelect={open}>{t("recurrence_open_task", "Abrir tarefa")}</DropdownMenuItem>}
                  {row.type === "card" && <DropdownMenuItem onSelect={() => list.setInstancesItem(row)}>{t("recurrence_view_created", "Tarefas criadas")}</DropdownMenuItem>}
                  <DropdownMenuItem onSelect={() => list.handleEdit(row)}>{t("recurrence_edit", "Editar recorrência")}</DropdownMenuItem>
                  <DropdownMenuItem onSelect={() => list.handleToggle(row)}>{row.active ? t("recurrence_pause", "Pausar") : t("recurrence_resume", "Retomar")}</DropdownMenuItem>
                  <DropdownMenuSeparator />
                  <DropdownMenuItem variant="destructive" onSelect={() => list.setDisableItem(row)}>
                    {row.type === "card" ? t("delete_text", "Cancelar recorrência") : t("delete_text", "Excluir")}
                  </DropdownMenuItem>
                </DropdownMenuContent>
              </DropdownMenu>
            )}
          </div>
        );
      })}
    </>
  );
}

/** The edit, created-tasks and remove dialogs of the list. */
export function RecurringTasksDialogs({ list }: { list: RecurringTasksController }) {
  const editing = list.configTarget;
  return (
    <>
      {editing && (
        <RecurrenceDialog
          open
          onOpenChange={(open) => !open && list.setConfigTarget(null)}
          cardId={editing.id}
          cardType={editing.type}
          environmentId={editing.environmentId}
          pipelineId={editing.pipelineId}
          requireEnvironment={!editing.isPrivate}
          initialInfo={editing.info}
          isActive={editing.active}
          onSaved={() => list.setConfigTarget(null)}
        />
      )}
      {list.disableItem && <RemoveRecurrence row={list.disableItem} onClose={() => list.setDisableItem(null)} />}
      {list.instancesItem && <CreatedTasks row={list.instancesItem} onClose={() => list.setInstancesItem(null)} onOpen={list.openTaskFromList} />}
    </>
  );
}

/** "Nova tarefa recorrente": the create dialog with its recurrence step open. */
export const createRecurringTask = () => openCreateTaskDialog({ autoOpenRecurrence: true });

export function NewRecurringButton({ onCreate }: { onCreate: () => void }) {
  const { t } = useTranslation();
  return (
    <Button type="button" size="sm" onClick={onCreate}>
      <Plus />
      {t("new_recurring_task", "Nova tarefa recorrente")}
    </Button>
  );
}

function RemoveRecurrence({ row, onClose }: { row: RecurringRow; onClose: () => void }) {
  const { t } = useTranslation();
  const remove = useRemoveRecurrence();
  const instances = useRecurrenceInstances(row.id, row.type === "card");
  const count = instances.data?.length ?? 0;
  const confirm = () =>
    remove.mutate(
      { cardId: row.id, cardType: row.type },
      {
        onSuccess: () => {
          toast.success(t("recurrence_removed_success", "Recorrência removida com sucesso."));
          onClose();
        },
        onError: () => toast.error(t("recurrence_removed_error", "Não foi possível remover a recorrência.")),
      },
    );
  return (
    <AlertDialog open onOpenChange={(open) => !open && !remove.isPending && onClose()}>
      <AlertDialogContent data-slot="recurring-remove">
        <AlertDialogHeader>
          <AlertDialogTitle>{t("recurrence_remove_confirm_title", "Remover recorrência?")}</AlertDialogTitle>
          <AlertDialogDescription>{t("recurrence_remove_confirm_desc", "A tarefa deixará de ser criada automaticamente e sairá desta lista. As tarefas já criadas não são afetadas.")}</AlertDialogDescription>
        </AlertDialogHeader>
        {row.type === "card" &&
          (instances.isLoading ? (
            <div className="flex flex-col gap-1">
              <div className="h-4 animate-pulse rounded bg-muted" />
              <div className="h-4 animate-pulse rounded bg-muted" />
            </div>
          ) : (
            <div data-slot="recurring-remove-count" className="rounded-md border border-amber-200 bg-amber-50 p-2 text-sm text-amber-800">
              <strong className="block">{t("alert_text", "Atenção")}</strong>
              {count === 0
                ? t("recurrence_created_empty", "Nenhuma tarefa criada por esta recorrência ainda.")
                : count === 1
                  ? t("recurrence_remove_confirm_instances_count_one", "1 tarefa já criada por esta recorrência")
                  : t("recurrence_remove_confirm_instances_count_other", { defaultValue: "{{count}} tarefas já criadas por esta recorrência", count })}
            </div>
          ))}
        <AlertDialogFooter>
          <Button variant="outline" disabled={remove.isPending} onClick={onClose}>
            {t("cancel", "Cancelar")}
          </Button>
          <Button variant="destructive" disabled={remove.isPending} onClick={confirm}>
            {t("recurrence_remove", "Remover recorrência")}
          </Button>
        </AlertDialogFooter>
      </AlertDialogContent>
    </AlertDialog>
  );
}

function CreatedTasks({ row, onClose, onOpen }: { row: RecurringRow; onClose: () => void; onOpen: (uuid: string, title: string) => void }) {
  const { t, i18n } = useTranslation();
  const instances = useRecurrenceInstances(row.id, true);
  const list = instances.data ?? [];
  const when = (text: unknown) => {
    const date = typeof text === "string" ? new Date(`${text.replace(" ", "T")}Z`) : null;
    return date && !Number.isNaN(date.getTime()) ? date.toLocaleString(i18n.language.startsWith("pt") ? "pt-BR" : "en", { day: "2-digit", month: "2-digit", year: "numeric", hour: "2-digit", minute: "2-digit" }) : "";
  };
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent data-slot="recurring-created">
        <DialogHeader>
          <DialogTitle>{t("recurrence_created_title", "Tarefas criadas")}</DialogTitle>
        </DialogHeader>
        {instances.isLoading ? (
          Array.from({ length: 3 }, (_, i) => <div key={i} className="h-8 animate-pulse rounded bg-muted" />)
        ) : list.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t("recurrence_created_empty", "Nenhuma tarefa criada por esta recorrência ainda.")}</p>
        ) : (
          <ul className="flex flex-col gap-1">
            {list.map((card) => (
              <li key={String(card.id)}>
                <button
                  type="button"
                  className="flex w-full items-center gap-2 rounded px-2 py-1.5 text-left text-sm hover:bg-accent"
                  onClick={() => {
                    onClose();
                    onOpen(String(card.uuid ?? ""), String(card.title ?? ""));
                  }}
                >
                  <Check className={cn("size-4", card.date_conclusion ? "text-green-600" : "text-gray-300")} />
                  <span className="flex-1 truncate">{card.title || t("untitled", "Sem título")}</span>
                  <span className="text-xs text-muted-foreground">{when((card as { created_at?: unknown }).created_at)}</span>
                </button>
              </li>
            ))}
          </ul>
        )}
      </DialogContent>
    </Dialog>
  );
}
