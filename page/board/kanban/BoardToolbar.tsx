// The board's filter row: the search (sent 300 ms after the last key), the
// sort menu and the views' shared "Personalizar" and "Novo".
import { ArrowDownUp } from "lucide-react";
import { cn, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from "../../core/ui";
import { ToolbarSearch } from "../header";
import { ViewToolbarActions } from "../toolbar";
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
      <ViewToolbarActions />
    </div>
  );
}
