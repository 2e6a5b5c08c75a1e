import { Check } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { cn } from "../../core/ui";
import type { FilterSection } from "./filter-section";

/** The view's columns, searchable; a click shows a hidden column or hides a shown one. */
export function ColumnsList({ columns }: { columns: NonNullable<FilterSection["columnVisibility"]> }) {
  const { t } = useTranslation();
  const [query, setQuery] = useState("");
  const shown = columns.columns.filter((column) => column.label.toLowerCase().includes(query.trim().toLowerCase()));
  return (
    <div className="flex flex-col gap-1">
      <input className="rounded border px-2 py-1 text-sm" placeholder={t("search_columns", "Buscar colunas")} aria-label={t("search_columns", "Buscar colunas")} value={query} onChange={(e) => setQuery(e.target.value)} />
      {shown.length === 0 ? (
        <span className="px-2 py-1 text-sm text-muted-foreground">{t("no_columns_found", "Nenhuma coluna encontrada")}</span>
      ) : (
        <ul role="listbox" aria-label={columns.label} aria-multiselectable className="flex flex-col">
          {shown.map((column) => {
            const visible = columns.visibility[column.id] !== false;
            return (
              <li key={column.id} role="option" aria-selected={visible} className="flex cursor-pointer items-center gap-2 rounded px-2 py-1 text-sm hover:bg-accent" onClick={() => columns.onToggle(column.id, !visible)}>
                <Check className={cn("size-4", visible ? "opacity-100" : "opacity-0")} />
                {column.label}
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}
