// The board's filter row: the search (sent 300 ms after the last key), the
// sort menu and, from role "edit", the button that opens the task creation
// with the environment's task templates beside it.
import { ArrowDownUp, Plus, Search, X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { openCreateTaskDialog, TaskTemplatesSplitButton, useEnvironmentTaskTemplates } from "../../cards";
import { cn, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from "../../core/ui";
import { useEnvironmentContext, useEnvironmentPermission } from "../../environments";
import { SORT_OPTIONS, sortKeyOf, type BoardSortKey } from "./board-view";

export const SEARCH_DELAY_MS = 300;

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
  const [text, setText] = useState(p.searchText);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const { onSearch } = p;
  useEffect(() => () => clearTimeout(timer.current), []);

  const type = (next: string) => {
    setText(next);
    clearTimeout(timer.current);
    if (next === "") {
      onSearch("");
      return;
    }
    timer.current = setTimeout(() => onSearch(next), SEARCH_DELAY_MS);
  };
  const current = sortKeyOf(p.order, p.sortBy);
  const sorted = current !== "custom";

  return (
    <div data-slot="board-toolbar" className="flex flex-wrap items-center gap-2 px-3 pt-2">
      <label className="flex h-8 items-center gap-1.5 rounded-lg border border-gray-200 bg-white px-2 text-sm dark:bg-(--d3)">
        <Search className="size-4 text-gray-400" aria-hidden="true" />
        <input
          value={text}
          onChange={(event) => type(event.target.value)}
          placeholder={t("search", "Pesquisar")}
          aria-label={t("search", "Pesquisar")}
          className="w-48 bg-transparent outline-none"
        />
        {text !== "" && (
          <button type="button" aria-label={t("clear", "Limpar")} onClick={() => type("")} className="text-gray-400 hover:text-gray-600">
            <X className="size-3.5" aria-hidden="true" />
          </button>
        )}
      </label>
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
      {canCreate && templates ? <TaskTemplatesSplitButton className="ml-auto" label={t("new_task", "Novo")} onClick={onMainClick} templates={templates} /> : null}
      {canCreate && !templates && (
        <button
          type="button"
          onClick={() => openCreateTaskDialog()}
          className="bg-vorn ml-auto flex h-8 items-center gap-1 rounded-lg px-3 text-sm font-medium text-white"
        >
          <Plus className="size-4" aria-hidden="true" />
          {t("new_task", "Novo")}
        </button>
      )}
    </div>
  );
}
