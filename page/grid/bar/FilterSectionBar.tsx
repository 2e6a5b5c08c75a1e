import { Filter, Loader2, Plus, RotateCcw, Search, X } from "lucide-react";
import { useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { Button, cn, Popover, PopoverContent, PopoverTrigger } from "../../core/ui";
import { DateRangeButton } from "../dates/DateRangeButton";
import { isEmptyFilters } from "../filters/card-filters";
import { SortMenu } from "../sort/SortMenu";
import { showsReset } from "./choice-rules";
import type { FilterSection } from "./filter-section";
import { FilterItemControl } from "./FilterItemControl";
import { MainFilterPanelView } from "./MainFilterPanelView";

function SearchBox({ search, onReset }: { search: NonNullable<FilterSection["search"]>; onReset: () => void }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const [text, setText] = useState(search.committedValue);
  // the box follows the view's search when it changes elsewhere (a reset, a restore)
  const [committed, setCommitted] = useState(search.committedValue);
  if (committed !== search.committedValue) {
    setCommitted(search.committedValue);
    setText(search.committedValue);
  }
  const input = useRef<HTMLInputElement>(null);
  const shown = open || search.committedValue !== "";
  if (!shown) {
    return (
      <Button type="button" variant="ghost" size="icon-sm" className="rounded-full" aria-label={t("search_text", "Pesquisar")} onClick={() => { setOpen(true); requestAnimationFrame(() => input.current?.focus()); }}>
        <Search />
      </Button>
    );
  }
  return (
    <div className="flex items-center gap-1 rounded-full border px-2">
      <button type="button" aria-label={t("reset_filters", "Redefinir")} onClick={onReset}>
        <Search className="size-4" />
      </button>
      <input
        ref={input}
        className="w-48 bg-transparent py-1 text-sm outline-none"
        placeholder={t("search_text", "Pesquisar")}
        aria-label={t("search_text", "Pesquisar")}
        value={text}
        onChange={(e) => {
          setText(e.target.value);
          search.onChange(e.target.value);
        }}
        onBlur={() => {
          if (text === "") setOpen(false);
        }}
      />
      {text !== "" && (
        <button
          type="button"
          aria-label={t("clear_text", "Limpar")}
          onClick={() => {
            setText("");
            search.onChange("");
            search.onClear();
            setOpen(false);
          }}
        >
          <X className="size-4" />
        </button>
      )}
    </div>
  );
}

/** The toolbar of a card view: reset, save for all, filters, sort, search and the new-task button. */
export function FilterSectionBar({ section, className }: { section: FilterSection | null; className?: string }) {
  const { t } = useTranslation();
  const [filtersOpen, setFiltersOpen] = useState(false);
  if (!section) return null;
  const panel = section.environmentDefaultFilter;
  const mainApplies = Boolean(panel && !panel.main.isPaused && !isEmptyFilters(panel.main.filter));
  const reset = () => {
    section.search?.onChange("");
    section.search?.onClear();
    section.onResetFilters?.();
    for (const column of section.columnVisibility?.columns ?? []) section.columnVisibility!.onToggle(column.id, true);
  };
  const items = section.filters ?? [];
  return (
    <div data-slot="filter-section-bar" className={cn("flex flex-wrap items-center gap-2", className)}>
      {section.customActions}
      {showsReset(section) && (
        <Button type="button" variant="ghost" size="sm" onClick={reset}>
          <RotateCcw />
          {t("reset_filters", "Redefinir")}
        </Button>
      )}
      {section.saveAsEnvDefault && (
        <Button type="button" variant="outline" size="sm" disabled={section.saveAsEnvDefault.isSaving} onClick={section.saveAsEnvDefault.onSave}>
          {section.saveAsEnvDefault.isSaving && <Loader2 className="animate-spin" />}
          {t("save_for_all_text", "Salvar para todos")}
        </Button>
      )}
      {section.sort && (
        <SortMenu
          order={section.sort.order}
          setOrder={section.sort.setOrder}
          sortBy={section.sort.sortBy}
          setSortBy={section.sort.setSortBy}
          options={section.sort.options}
          defaultSelection={section.sort.defaultOrder || section.sort.defaultSortBy ? undefined : null}
          hasActiveIndicator={section.sort.hasActiveSort}
        />
      )}
      {(items.length > 0 || panel) && (
        <Popover open={filtersOpen} onOpenChange={setFiltersOpen}>
          <PopoverTrigger asChild>
            <DateRangeButton data-filters-trigger="" icon={<Filter />} label={t("filters_text", "Filtros")} hasEnvFilterIndicator={mainApplies} hasActiveIndicator={Boolean(section.hasActiveFilters)} />
          </PopoverTrigger>
          <PopoverContent
            align="end"
            className="flex max-h-[300px] w-80 flex-col gap-3 overflow-y-auto p-3"
            onInteractOutside={(event) => {
              // lists opened from inside the panel live in their own layers
              const target = event.target as Element | null;
              if (target?.closest("[data-radix-popper-content-wrapper], [data-filters-trigger]")) event.preventDefault();
            }}
            onFocusOutside={(event) => event.preventDefault()}
          >
            {panel && <MainFilterPanelView panel={panel} />}
            {items.map((item) => (
              <FilterItemControl key={item.key} item={item} />
            ))}
          </PopoverContent>
        </Popover>
      )}
      {section.search && <SearchBox search={section.search} onReset={reset} />}
      {section.add_new && (
        <Button type="button" size="sm" onClick={section.add_new.onClick}>
          <Plus />
          {section.add_new.label ?? t("new_task", "Nova tarefa")}
        </Button>
      )}
    </div>
  );
}
