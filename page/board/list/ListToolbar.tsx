// The list's filter row: the search (written 300 ms after the last key), the
// sort menu, the priority and responsible filters, the reset, the field menu
// ("Visualizar") and the views' shared "Personalizar" and "Novo".
import { ArrowDownUp, Columns3, Filter } from "lucide-react";
import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { priorityOptions, type PickerMember } from "../../cards";
import {
  cn,
  DropdownMenu,
  DropdownMenuCheckboxItem,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuLabel,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
} from "../../core/ui";
import { ToolbarSearch } from "../header";
import { SORT_OPTIONS, sortKeyOf, type BoardSortKey } from "../kanban/board-view";
import { ViewToolbarActions } from "../toolbar";

export interface ListToolbarProps {
  searchText: string;
  order: "asc" | "desc";
  sortBy: "sort" | "created_at";
  sortLabel: (key: BoardSortKey) => string;
  onSearch: (text: string) => void;
  onSort: (key: BoardSortKey) => void;
  priority: string[];
  onPriority: (values: string[]) => void;
  responsible: string[];
  onResponsible: (values: string[]) => void;
  members: readonly PickerMember[];
  hasActiveFilters: boolean;
  onReset: () => void;
  fields: { id: string; label: string; shown: boolean }[];
  onToggleField: (id: string, shown: boolean) => void;
}

const toggled = (list: string[], value: string) => (list.includes(value) ? list.filter((v) => v !== value) : [...list, value]);

function MenuButton({ label, active, icon, children }: { label: string; active: boolean; icon: ReactNode; children: ReactNode }) {
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <button
          type="button"
          data-active={active || undefined}
          className={cn("flex h-8 items-center gap-1.5 rounded-lg border px-2.5 text-sm", active ? "border-vorn text-vorn" : "border-gray-200 text-gray-700")}
        >
          {icon}
          {label}
        </button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="start" className="max-h-80 overflow-y-auto">
        {children}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

export function ListToolbar(p: ListToolbarProps) {
  const { t } = useTranslation();
  const current = sortKeyOf(p.order, p.sortBy);
  const keep = (e: Event) => e.preventDefault();

  return (
    <div data-slot="list-toolbar" className="flex flex-wrap items-center gap-2 px-3 pt-2">
      <ToolbarSearch value={p.searchText} onSearch={p.onSearch} />
      <MenuButton label={p.sortLabel(current)} active={current !== "custom"} icon={<ArrowDownUp className="size-4" aria-hidden />}>
        {SORT_OPTIONS.map((option) => (
          <DropdownMenuItem key={option.key} onSelect={() => p.onSort(option.key)}>
            {p.sortLabel(option.key)}
          </DropdownMenuItem>
        ))}
      </MenuButton>
      <MenuButton label={t("filters_text", "Filtros")} active={p.hasActiveFilters} icon={<Filter className="size-4" aria-hidden />}>
        <DropdownMenuLabel>{t("priority_text", "Prioridade")}</DropdownMenuLabel>
        {priorityOptions.map((o) => (
          <DropdownMenuCheckboxItem key={o.value} checked={p.priority.includes(o.value)} onSelect={keep} onCheckedChange={() => p.onPriority(toggled(p.priority, o.value))}>
            {t(o.key, o.value)}
          </DropdownMenuCheckboxItem>
        ))}
        <DropdownMenuSeparator />
        <DropdownMenuLabel>{t("responsible_text", "Responsável")}</DropdownMenuLabel>
        {p.members.map((m) => (
          <DropdownMenuCheckboxItem
            key={m.id}
            checked={p.responsible.includes(String(m.id))}
            onSelect={keep}
            onCheckedChange={() => p.onResponsible(toggled(p.responsible, String(m.id)))}
          >
            {m.name ?? m.email ?? String(m.id)}
          </DropdownMenuCheckboxItem>
        ))}
      </MenuButton>
      {(p.hasActiveFilters || p.searchText !== "" || current !== "custom") && (
        <button type="button" onClick={p.onReset} className="h-8 rounded-lg px-2 text-sm text-gray-500 hover:text-gray-800">
          {t("clear_filters", "Limpar filtros")}
        </button>
      )}
      <MenuButton label={t("view_text", "Visualizar")} active={p.fields.some((f) => !f.shown)} icon={<Columns3 className="size-4" aria-hidden />}>
        {p.fields.map((f) => (
          <DropdownMenuCheckboxItem key={f.id} checked={f.shown} disabled={f.id === "title"} onSelect={keep} onCheckedChange={(shown) => p.onToggleField(f.id, shown === true)}>
            {f.label}
          </DropdownMenuCheckboxItem>
        ))}
      </MenuButton>
      <ViewToolbarActions />
    </div>
  );
}
