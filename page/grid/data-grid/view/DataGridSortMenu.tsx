// "Ordenar": the grid's sorting as a list of entries, each a column, a
// direction, a remove button and a drag handle, reordered by dragging; an
// entry is added for the first sortable column not sorted yet, and "Resetar
// ordenação" goes back to the sorting the page started with. Ctrl or Cmd+
// Shift+S toggles the panel outside text fields; Backspace or Delete on the
// button resets, on an entry removes it.
import type { SortingState, Table } from "@tanstack/react-table";
import { ArrowUpDown, Check, ChevronsUpDown, GripVertical, Trash2 } from "lucide-react";
import { useEffect, useState, type KeyboardEvent } from "react";
import { useTranslation } from "react-i18next";
import { Button, cn, Popover, PopoverContent, PopoverTrigger, Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "../../../core/ui";
import { Command, CommandEmpty, CommandGroup, CommandInput, CommandItem, CommandList } from "../../../core/ui/command";
import type { GridColumnMeta } from "../model/grid-types";
import { Sortable, SortableContent, SortableItem, SortableItemHandle } from "./Sortable";

const isTextField = (el: Element | null) => el instanceof HTMLElement && (el.isContentEditable || el.matches("input, textarea, select"));

const labelOf = <T,>(table: Table<T>, id: string) => (table.getColumn(id)?.columnDef.meta as GridColumnMeta | undefined)?.label ?? id;

/** The sorting with one entry more: the first sortable column not sorted yet, ascending. */
export function withAddedSort(sorting: SortingState, sortable: readonly string[]): SortingState {
  const next = sortable.find((id) => !sorting.some((s) => s.id === id));
  return next ? [...sorting, { id: next, desc: false }] : sorting;
}

export function DataGridSortMenu<T>({ table, initialSorting = [] }: { table: Table<T>; initialSorting?: SortingState }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const sorting = table.getState().sorting;
  const sortable = table.getAllLeafColumns().filter((c) => c.getCanSort()).map((c) => c.id);

  useEffect(() => {
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (!(event.ctrlKey || event.metaKey) || !event.shiftKey || event.key.toLowerCase() !== "s" || isTextField(document.activeElement)) return;
      event.preventDefault();
      setOpen((now) => !now);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);

  const reset = () => table.setSorting(initialSorting);
  const change = (index: number, entry: Partial<SortingState[number]>) => table.setSorting(sorting.map((s, i) => (i === index ? { ...s, ...entry } : s)));
  const remove = (index: number) => table.setSorting(sorting.filter((_, i) => i !== index));
  const onButtonKey = (event: KeyboardEvent) => {
    if (event.key !== "Backspace" && event.key !== "Delete") return;
    event.preventDefault();
    reset();
  };

  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        <Button variant="outline" size="sm" data-slot="grid-sort-button" onKeyDown={onButtonKey}>
          <ArrowUpDown className="size-4" aria-hidden />
          {t("sort", "Ordenar")}
          {sorting.length > 0 && (
            <span data-slot="grid-sort-count" className="rounded-full bg-orange-500 px-1.5 text-[10px] leading-4 font-semibold text-white">
              {sorting.length}
            </span>
          )}
        </Button>
      </PopoverTrigger>
      <PopoverContent align="start" className="w-[26rem] p-3" data-grid-popover="" data-slot="grid-sort-panel">
        <div className="mb-3">
          <p className="text-sm font-semibold">{sorting.length > 0 ? t("sort_by", "Ordenar por") : t("no_sorting_applied", "Nenhuma ordenação aplicada")}</p>
          <p className="text-xs text-gray-500">
            {sorting.length > 0
              ? t("modify_sorting_to_organize_your_rows", "Altere a ordenação para organizar suas linhas.")
              : t("add_sorting_to_organize_your_rows", "Adicione uma ordenação para organizar suas linhas.")}
          </p>
        </div>
        {sorting.length > 0 && (
          <Sortable value={sorting} getItemValue={(s) => s.id} onValueChange={(next) => table.setSorting(next)}>
            <SortableContent className="mb-3 gap-2">
              {sorting.map((entry, index) => (
                <SortableItem
                  key={entry.id}
                  value={entry.id}
                  data-slot="grid-sort-entry"
                  tabIndex={-1}
                  onKeyDown={(event) => {
                    if ((event.key === "Backspace" || event.key === "Delete") && event.target === event.currentTarget) {
                      event.preventDefault();
                      remove(index);
                    }
                  }}
                  className="flex items-center gap-2"
                >
                  <ColumnPicker table={table} value={entry.id} taken={sorting.map((s) => s.id)} sortable={sortable} onPick={(id) => change(index, { id })} />
                  <Select value={entry.desc ? "desc" : "asc"} onValueChange={(v) => change(index, { desc: v === "desc" })}>
                    <SelectTrigger size="sm" className="w-24" aria-label={t("sort_direction", "Direção")}>
                      <SelectValue />
                    </SelectTrigger>
                    <SelectContent data-grid-popover="">
                      <SelectItem value="asc">Asc</SelectItem>
                      <SelectItem value="desc">Desc</SelectItem>
                    </SelectContent>
                  </Select>
                  <Button variant="ghost" size="icon" className="size-8" aria-label={t("remove_sort", "Remover ordenação")} onClick={() => remove(index)}>
                    <Trash2 className="size-4" aria-hidden />
                  </Button>
                  <SortableItemHandle aria-label={t("move_sort", "Mover ordenação")} className="rounded p-1 text-gray-400 hover:bg-gray-100">
                    <GripVertical className="size-4" aria-hidden />
                  </SortableItemHandle>
                </SortableItem>
              ))}
            </SortableContent>
          </Sortable>
        )}
        <div className="flex gap-2">
          <Button size="sm" disabled={sortable.every((id) => sorting.some((s) => s.id === id))} onClick={() => table.setSorting(withAddedSort(sorting, sortable))}>
            {t("add_sort", "Adicionar ordenação")}
          </Button>
          <Button size="sm" variant="outline" onClick={reset}>
            {t("reset_sorting", "Resetar ordenação")}
          </Button>
        </div>
      </PopoverContent>
    </Popover>
  );
}

/** The entry's column, searched among the sortable ones not taken by another entry. */
function ColumnPicker<T>({ table, value, taken, sortable, onPick }: { table: Table<T>; value: string; taken: readonly string[]; sortable: readonly string[]; onPick: (id: string) => void }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const offered = sortable.filter((id) => id === value || !taken.includes(id));
  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        <Button variant="outline" size="sm" className="w-44 justify-between" data-slot="grid-sort-column">
          <span className="truncate">{labelOf(table, value)}</span>
          <ChevronsUpDown className="size-4 opacity-50" aria-hidden />
        </Button>
      </PopoverTrigger>
      <PopoverContent align="start" className="w-52 p-0" data-grid-popover="">
        <Command>
          <CommandInput placeholder={t("search_fields", "Procurar campos...")} />
          <CommandList>
            <CommandEmpty>{t("no_fields_found", "Nenhum campo encontrado.")}</CommandEmpty>
            <CommandGroup>
              {offered.map((id) => (
                <CommandItem
                  key={id}
                  value={labelOf(table, id)}
                  onSelect={() => {
                    setOpen(false);
                    if (id !== value) onPick(id);
                  }}
                >
                  <span className="flex-1 truncate">{labelOf(table, id)}</span>
                  <Check className={cn("size-4", id === value ? "opacity-100" : "opacity-0")} aria-hidden />
                </CommandItem>
              ))}
            </CommandGroup>
          </CommandList>
        </Command>
      </PopoverContent>
    </Popover>
  );
}
