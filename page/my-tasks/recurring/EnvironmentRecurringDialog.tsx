// "Tarefas recorrentes" of one environment: its recurring tasks with the
// search, the new button and the list's own dialogs.
import { Search, X } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Dialog, DialogContent, DialogHeader, DialogTitle } from "../../core/ui";
import { createRecurringTask, NewRecurringButton, RecurringTasksDialogs, RecurringTasksList } from "./RecurringTasksList";
import { useRecurringTasksList } from "./use-recurring-tasks-list";

// Presses inside these belong to layers over the dialog (its menus, the
// create and edit dialogs), which render outside it.
const OVER_THE_DIALOG = '[data-radix-popper-content-wrapper], [role="dialog"], [role="alertdialog"], [role="menu"], [role="listbox"], [data-sonner-toaster]';

export function EnvironmentRecurringDialog({ environmentId, environmentName, role, onClose }: { environmentId: number; environmentName: string; role: string | null; onClose: () => void }) {
  const { t } = useTranslation();
  const list = useRecurringTasksList({ environmentId, requireEnvironment: true, currentRole: role, onOpenTask: onClose });
  const keepOpen = (event: Event) => {
    const target = event.target instanceof Element ? event.target : null;
    if (list.dialogOpen || target?.closest(OVER_THE_DIALOG)) event.preventDefault();
  };
  return (
    <Dialog open onOpenChange={(next) => !next && onClose()}>
      <DialogContent
        data-slot="environment-recurring"
        className="flex max-h-[85vh] flex-col sm:max-w-2xl"
        onInteractOutside={keepOpen}
        onEscapeKeyDown={(event) => list.dialogOpen && event.preventDefault()}
      >
        <DialogHeader>
          <DialogTitle>{`${t("recurring_tasks", "Tarefas recorrentes")} · ${environmentName}`}</DialogTitle>
        </DialogHeader>
        <div className="flex items-center gap-2">
          <label className="flex h-9 flex-1 items-center gap-2 rounded-md border px-2">
            <Search className="size-4 text-muted-foreground" aria-hidden="true" />
            <input
              value={list.search}
              onChange={(event) => list.setSearch(event.target.value)}
              placeholder={t("search", "Buscar")}
              aria-label={t("search", "Buscar")}
              className="min-w-0 flex-1 bg-transparent text-sm outline-none"
            />
            {list.search && (
              <button type="button" aria-label={t("clear", "Limpar")} onClick={() => list.setSearch("")} className="rounded p-0.5 hover:bg-accent">
                <X className="size-3.5" />
              </button>
            )}
          </label>
          <NewRecurringButton onCreate={createRecurringTask} />
        </div>
        <div data-slot="recurring-list" className="-mx-1 flex min-h-0 flex-1 flex-col gap-2 overflow-y-auto px-1">
          <RecurringTasksList list={list} onCreate={createRecurringTask} />
        </div>
        <RecurringTasksDialogs list={list} />
      </DialogContent>
    </Dialog>
  );
}
