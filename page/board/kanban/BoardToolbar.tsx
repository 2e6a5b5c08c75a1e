// The board's filter row: the search (sent 300 ms after the last key), the
// sort menu, from role "complete_access" the environment settings and, from
// role "edit", the button that opens the task creation with the environment's
// task templates beside it.
import { ArrowDownUp, Plus } from "lucide-react";
import { useTranslation } from "react-i18next";
import { openCreateTaskDialog, TaskTemplatesSplitButton, useEnvironmentTaskTemplates } from "../../cards";
import { cn, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from "../../core/ui";
import { useEnvironmentContext, useEnvironmentPermission } from "../../environments";
import { ToolbarSearch } from "../header";
import { PersonalizeButton } from "../settings";
import { SORT_OPTIONS, sortKeyOf, type BoardSortKey } from "./board-view";

export interface BoardToolbarProps {
  searchText: string;
  order: "asc" | "desc";
  sortBy: "sort" | "created_at";
  sortLabel: (key: BoardSortKey) => string;
  onSearch: (text: string) => void;
  onSort: (key: BoardSortKey) => void;
}

export function BoardToolbar(p: BoardToolbarProps) {
  const { t } = useTranslation();
  const { hasMinPermission } = useEnvironmentPermission();
  const canCreate = hasMinPermission("edit");
  const { environment } = useEnvironmentContext();
  // the environment's task templates beside "Novo"
  const { templates, onMainClick } = useEnvironmentTaskTemplates({
    environmentId: environment?.id,
    environmentName: environment?.name,
    openBlank: () => openCreateTaskDialog(),
    enabled: canCreate,
  });
  const current = sortKeyOf(p.order, p.sortBy);
  const sorted = current !== "custom";

  return (
    <div data-slot="board-toolbar" className="flex flex-wrap items-center gap-2 px-3 pt-2">
      <ToolbarSearch value={p.searchText} onSearch={p.onSearch} />
      <DropdownMenu>
        <DropdownMenuTrigger asChild>
          <button
            type="button"
            data-active={sorted || undefined}
            className={cn("flex h-8 items-center gap-1.5 rounded-lg border px-2.5 text-sm", sorted ? "border-vorn text-vorn" : "border-gray-200 text-gray-700")}
          >
            <ArrowDownUp className="size-4" aria-hidden="true" />
            {p.sortLabel(current)}
          </button>
        </DropdownMenuTrigger>
        <DropdownMenuContent align="start">
          {SORT_OPTIONS.map((option) => (
            <DropdownMenuItem key={option.key} onSelect={() => p.onSort(option.key)}>
              {p.sortLabel(option.key)}
            </DropdownMenuItem>
          ))}
        </DropdownMenuContent>
      </DropdownMenu>
      <span className="ml-auto" />
      <PersonalizeButton />
      {canCreate && templates ? <TaskTemplatesSplitButton label={t("new_task", "Novo")} onClick={onMainClick} templates={templates} /> : null}
      {canCreate && !templates && (
        <button
          type="button"
          onClick={() => openCreateTaskDialog()}
          className="bg-vorn flex h-8 items-center gap-1 rounded-lg px-3 text-sm font-medium text-white"
        >
          <Plus className="size-4" aria-hidden="true" />
          {t("new_task", "Novo")}
        </button>
      )}
    </div>
  );
}
