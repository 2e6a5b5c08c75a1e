// Checkbox, select and multi-select cells.
import { Check, X } from "lucide-react";
import { useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { cn, Popover, PopoverAnchor, PopoverContent } from "../../../core/ui";
import { Command, CommandEmpty, CommandGroup, CommandInput, CommandItem, CommandList } from "../../../core/ui/command";
import { POPOVER_ATTR, textOf, writeCell, type VariantCellProps } from "./cell-props";
import { chipWidth, fitChips } from "./fit-chips";
import { GridCheckbox } from "./GridCheckbox";

export function CheckboxCell(p: VariantCellProps) {
  // centered by its margins, in the cell or in an editor's wrapper alike
  return <GridCheckbox aria-label={p.columnId} className="mx-auto" checked={p.value === true} disabled={p.readOnly} onToggle={(checked) => writeCell(p, checked)} />;
}

const labelOf = (p: Pick<VariantCellProps, "config">, value: string) => p.config.options?.find((o) => o.value === value)?.label ?? value;

/** What a select cell shows: its option's label. */
export function selectText(p: Pick<VariantCellProps, "value" | "config">): string {
  const value = textOf(p.value);
  return value === "" ? "" : labelOf(p, value);
}

function OptionList({ p, chosen, onPick, multiple }: { p: VariantCellProps; chosen: readonly string[]; onPick: (value: string) => void; multiple: boolean }) {
  const { t } = useTranslation();
  const [query, setQuery] = useState("");
  return (
    <Command>
      <CommandInput
        autoFocus
        value={query}
        onValueChange={setQuery}
        placeholder={t("grid_search", "Search...")}
        onKeyDown={(e) => {
          // Backspace in an empty box takes the last chip away
          if (multiple && e.key === "Backspace" && query === "" && chosen.length > 0) onPick(chosen.at(-1)!);
          if (e.key === "Escape") {
            e.stopPropagation();
            p.actions.stopEditing();
          }
        }}
      />
      <CommandList>
        <CommandEmpty>{t("grid_no_options", "No options found.")}</CommandEmpty>
        <CommandGroup>
          {(p.config.options ?? []).map((option) => (
            <CommandItem key={option.value} value={option.label} onSelect={() => onPick(option.value)}>
              <Check className={cn("size-4", chosen.includes(option.value) ? "opacity-100" : "opacity-0")} aria-hidden />
              {option.label}
            </CommandItem>
          ))}
        </CommandGroup>
      </CommandList>
    </Command>
  );
}

export function SelectCell(p: VariantCellProps) {
  const value = textOf(p.value);
  const shown = <span className="block w-full min-w-0 truncate">{selectText(p)}</span>;
  if (!p.editing) return shown;
  return (
    <Popover open onOpenChange={(open) => !open && p.actions.stopEditing()}>
      <PopoverAnchor asChild>{shown}</PopoverAnchor>
      <PopoverContent {...POPOVER_ATTR} align="start" className="w-60 p-0">
        <OptionList
          p={p}
          multiple={false}
          chosen={value === "" ? [] : [value]}
          onPick={(picked) => {
            if (picked !== value) writeCell(p, picked);
            p.actions.stopEditing();
          }}
        />
      </PopoverContent>
    </Popover>
  );
}

const listOf = (value: unknown): string[] => (Array.isArray(value) ? value.map(String) : []);

/** Chips fitting the cell's lines, then "+N". */
export function Chips({ labels, width, lines }: { labels: readonly string[]; width: number; lines: number }) {
  const { shown, hidden } = fitChips(labels.map(chipWidth), width, lines);
  return (
    <span className="flex w-full min-w-0 flex-wrap gap-1 overflow-hidden">
      {/* by place: a row drawn in the same elements changes its chips' texts instead of making new ones */}
      {labels.slice(0, shown).map((label, i) => (
        <span key={i} className="max-w-full truncate rounded bg-gray-100 px-1.5 py-0.5 text-xs dark:bg-(--d3)">
          {label}
        </span>
      ))}
      {hidden > 0 && <span className="w-10 rounded bg-gray-100 px-1 py-0.5 text-center text-xs dark:bg-(--d3)">+{hidden}</span>}
    </span>
  );
}

export function MultiSelectCell(p: VariantCellProps) {
  const chosen = listOf(p.value);
  const chips = <Chips labels={chosen.map((v) => labelOf(p, v))} width={p.width} lines={p.lines} />;
  if (!p.editing) return chips;
  return <MultiSelectEditor p={p} chosen={chosen} chips={chips} />;
}

// apart from the cell, so the cells shown, hundreds of them, take no translation hook
function MultiSelectEditor({ p, chosen, chips }: { p: VariantCellProps; chosen: string[]; chips: ReactNode }) {
  const { t } = useTranslation();
  const toggle = (value: string) => writeCell(p, chosen.includes(value) ? chosen.filter((v) => v !== value) : [...chosen, value]);
  return (
    <Popover open onOpenChange={(open) => !open && p.actions.stopEditing()}>
      <PopoverAnchor asChild>{chips}</PopoverAnchor>
      <PopoverContent {...POPOVER_ATTR} align="start" className="w-[300px] p-0">
        {chosen.length > 0 && (
          <div className="flex flex-wrap gap-1 border-b border-gray-100 p-2 dark:border-(--d3)">
            {chosen.map((value) => (
              <span key={value} className="flex items-center gap-1 rounded bg-gray-100 px-1.5 py-0.5 text-xs dark:bg-(--d3)">
                {labelOf(p, value)}
                <button type="button" aria-label={`${t("remove_text", "Remover")} ${labelOf(p, value)}`} onClick={() => toggle(value)}>
                  <X className="size-3" aria-hidden />
                </button>
              </span>
            ))}
          </div>
        )}
        <OptionList p={p} multiple chosen={chosen} onPick={toggle} />
        {chosen.length > 0 && (
          <button type="button" className="w-full border-t border-gray-100 p-2 text-sm hover:bg-gray-50 dark:border-(--d3)" onClick={() => writeCell(p, [])}>
            {t("grid_clear_all", "Clear all")}
          </button>
        )}
      </PopoverContent>
    </Popover>
  );
}
