// The series menu of a chart: a round button with the number of hidden
// entries, and the entries to show or hide without closing the menu.
import { SlidersHorizontal } from "lucide-react";
import { useTranslation } from "react-i18next";
import { DropdownMenu, DropdownMenuCheckboxItem, DropdownMenuContent, DropdownMenuItem, DropdownMenuLabel, DropdownMenuSeparator, DropdownMenuTrigger } from "../../core/ui";

export interface SeriesEntry {
  id: string;
  name: string;
  color: string;
}

export interface ChartColumnMenuProps {
  entries: readonly SeriesEntry[];
  hidden: readonly string[];
  onToggle: (id: string) => void;
  onShowAll: () => void;
}

const K = "environment.graphic.dashboard.columns.";

export function ChartColumnMenu({ entries, hidden, onToggle, onShowAll }: ChartColumnMenuProps) {
  const { t } = useTranslation();
  const hiddenCount = entries.filter((e) => hidden.includes(e.id)).length;
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <button
          type="button"
          aria-label={t(`${K}toggle`, "Mostrar ou ocultar colunas")}
          title={t(`${K}toggle`, "Mostrar ou ocultar colunas")}
          className="relative grid size-8 place-items-center rounded-full border border-gray-200 text-gray-600 hover:bg-gray-100"
        >
          <SlidersHorizontal className="size-4" aria-hidden="true" />
          {hiddenCount > 0 ? (
            <span data-slot="hidden-count" className="absolute -top-1 -right-1 grid min-w-4 place-items-center rounded-full bg-vorn px-1 text-[10px] text-white">
              {hiddenCount}
            </span>
          ) : null}
        </button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end" className="min-w-48">
        <DropdownMenuLabel>{t(`${K}menuLabel`, "Exibir colunas")}</DropdownMenuLabel>
        {entries.length === 0 ? <div className="px-2 py-1.5 text-sm text-gray-500">{t(`${K}none`, "Sem colunas")}</div> : null}
        {entries.map((entry) => (
          <DropdownMenuCheckboxItem
            key={entry.id}
            checked={!hidden.includes(entry.id)}
            onSelect={(event) => event.preventDefault()}
            onCheckedChange={() => onToggle(entry.id)}
          >
            <span className="size-2.5 shrink-0 rounded-sm" style={{ backgroundColor: entry.color }} aria-hidden="true" />
            {entry.name}
          </DropdownMenuCheckboxItem>
        ))}
        {hiddenCount > 0 ? (
          <>
            <DropdownMenuSeparator />
            <DropdownMenuItem onSelect={(event) => (event.preventDefault(), onShowAll())}>{t(`${K}showAll`, "Mostrar todas")}</DropdownMenuItem>
          </>
        ) : null}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
