// "Visualizar": the hideable columns, searchable, each ticked while shown.
import type { Table } from "@tanstack/react-table";
import { Check, Settings2 } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Button, cn, Popover, PopoverContent, PopoverTrigger } from "../../../core/ui";
import { Command, CommandEmpty, CommandGroup, CommandInput, CommandItem, CommandList } from "../../../core/ui/command";
import type { DataGridMeta } from "../use-data-grid";
import type { GridColumnMeta } from "../model/grid-types";

export function DataGridViewMenu<T>({ table }: { table: Table<T> }) {
  const { t } = useTranslation();
  const columns = table.getAllLeafColumns().filter((c) => c.getCanHide() && ("accessorFn" in c.columnDef || "accessorKey" in c.columnDef));
  if (columns.length <= 1) return null;
  const meta = table.options.meta as DataGridMeta<T> | undefined;
  return (
    <Popover>
      <PopoverTrigger asChild>
        <Button variant="outline" size="sm" aria-label="Toggle columns">
          <Settings2 className="size-4" aria-hidden />
          {t("view_text", "Visualizar")}
        </Button>
      </PopoverTrigger>
      <PopoverContent align="end" className="w-56 p-0" data-grid-popover="">
        <Command>
          <CommandInput placeholder={t("search_columns", "Procurar colunas...")} />
          <CommandList>
            <CommandEmpty>{t("no_columns_found", "Nenhuma coluna encontrada.")}</CommandEmpty>
            <CommandGroup>
              {columns.map((column) => {
                const label = (column.columnDef.meta as GridColumnMeta | undefined)?.label ?? column.id;
                return (
                  <CommandItem
                    key={column.id}
                    value={label}
                    onSelect={() => (meta?.onColumnVisibilityChange ? meta.onColumnVisibilityChange(column.id, !column.getIsVisible()) : column.toggleVisibility())}
                  >
                    <span className="flex-1 truncate">{label}</span>
                    <Check className={cn("size-4", column.getIsVisible() ? "opacity-100" : "opacity-0")} aria-hidden />
                  </CommandItem>
                );
              })}
            </CommandGroup>
          </CommandList>
        </Command>
      </PopoverContent>
    </Popover>
  );
}
