import { Check, Columns3, Filter, Loader2, Plus, RotateCcw, Search, SlidersHorizontal, X } from "lucide-react";
import { useLayoutEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { Button, cn, Popover, PopoverContent, PopoverTrigger, Tabs, TabsContent, TabsList, TabsTrigger, Tooltip, TooltipContent, TooltipTrigger } from "../../core/ui";
import { DateRangeButton } from "../dates/DateRangeButton";
import { isEmptyFilters } from "../filters/card-filters";
import { SortMenu } from "../sort/SortMenu";
import { creationSortOptions, isChosen } from "../sort/sort-options";
import { firstPanelTab, panelTabs, showsReset, type PanelTab } from "./choice-rules";
import { ColumnsList } from "./ColumnsList";
import type { FilterSection } from "./filter-section";
import { FilterItemControl } from "./FilterItemControl";
import { MainFilterPanelView } from "./MainFilterPanelView";

// Below this width the "tabs" variant's filters button shows its icon only.
const NARROW_BAR_PX = 1000;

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

/** Whether a press outside the panel lands in another floating layer or on the trigger, which keep it open. */
function keepsPanelOpen(event: { target: EventTarget | null; preventDefault: () => void }) {
  const target = event.target as Element | null;
  if (target?.closest("[data-radix-popper-content-wrapper], [data-filters-trigger]")) event.preventDefault();
}

function SortList({ sort }: { sort: NonNullable<FilterSection["sort"]> }) {
  const { t } = useTranslation();
  const options = sort.options ?? creationSortOptions(t("created_at_date", "Data de criação"));
  const state = { order: sort.order, sortBy: sort.sortBy };
  const fallback = { order: sort.defaultOrder ?? "", sortBy: sort.defaultSortBy ?? "" };
  return (
    <ul role="listbox" aria-label={t("sort_text", "Ordenar")} className="flex flex-col">
      {options.map((option) => {
        const chosen = isChosen(option, state);
        return (
          <li
            key={option.key}
            role="option"
            aria-selected={chosen}
            className="flex cursor-pointer items-center gap-2 rounded px-2 py-1 text-sm hover:bg-accent"
            onClick={() => {
              const next = chosen ? fallback : { order: option.order, sortBy: option.sortBy };
              sort.setSortBy(next.sortBy);
              sort.setOrder(next.order);
            }}
          >
            <Check className={cn("size-4", chosen ? "opacity-100" : "opacity-0")} />
            {option.label}
          </li>
        );
      })}
    </ul>
  );
}

const TAB_LABELS: Record<PanelTab, [string, string]> = { filters: ["filters_text", "Filtros"], sort: ["sort_text", "Ordenar"], view: ["view_text", "Visualizar"] };

/** The one filters button of the "tabs" variant: filters, sort and columns in three tabs. */
function TabsPanel({ section, label, dot }: { section: FilterSection; label: string; dot: { environment: boolean; active: boolean } }) {
  const { t } = useTranslation();
  const tabs = panelTabs(section);
  const [open, setOpen] = useState(false);
  const [tab, setTab] = useState<PanelTab>(() => firstPanelTab(tabs));
  const panel = section.environmentDefaultFilter;
  return (
    <Popover
      open={open}
      onOpenChange={(next) => {
        if (next) setTab(firstPanelTab(tabs));
        setOpen(next);
      }}
    >
      <PopoverTrigger asChild>
        <DateRangeButton data-filters-trigger="" aria-label={t("filters_text", "Filtros")} icon={<SlidersHorizontal />} label={label} hasEnvFilterIndicator={dot.environment} hasActiveIndicator={dot.active} />
      </PopoverTrigger>
      <PopoverContent align="end" className="flex w-96 flex-col gap-2 p-3" onInteractOutside={keepsPanelOpen} onFocusOutside={(event) => event.preventDefault()}>
        <Tabs value={tab} onValueChange={(value) => setTab(value as PanelTab)}>
          <TabsList>
            {tabs.map((state) => {
              const trigger = (
                <TabsTrigger key={state.tab} value={state.tab} disabled={!state.available} className="relative">
                  {t(...TAB_LABELS[state.tab])}
                  {state.available && state.active && <span data-slot="tab-dot" className="absolute top-0.5 right-0.5 size-1.5 rounded-full bg-primary" />}
                </TabsTrigger>
              );
              if (state.available) return trigger;
              return (
                <Tooltip key={state.tab}>
                  <TooltipTrigger asChild>
                    <span tabIndex={0}>{trigger}</span>
                  </TooltipTrigger>
                  <TooltipContent>{t("not_available_in_view", "Indisponível nesta visualização")}</TooltipContent>
                </Tooltip>
              );
            })}
          </TabsList>
          <div className="overflow-y-auto" style={{ maxHeight: "min(70vh, 560px)" }}>
            <TabsContent value="filters" className="flex flex-col gap-3">
              {panel && <MainFilterPanelView panel={panel} />}
              {(section.filters ?? []).map((item) => (
                <FilterItemControl key={item.key} item={item} />
              ))}
            </TabsContent>
            <TabsContent value="sort">{section.sort && <SortList sort={section.sort} />}</TabsContent>
            <TabsContent value="view">{section.columnVisibility && <ColumnsList columns={section.columnVisibility} />}</TabsContent>
          </div>
        </Tabs>
      </PopoverContent>
    </Popover>
  );
}

/** The toolbar of a card view: reset, save for all, filters, sort, search and the new-task button. */
export function FilterSectionBar({ section, className }: { section: FilterSection | null; className?: string }) {
  const { t } = useTranslation();
  const [filtersOpen, setFiltersOpen] = useState(false);
  const [narrow, setNarrow] = useState(false);
  const bar = useRef<HTMLDivElement>(null);
  const drawn = section !== null;
  useLayoutEffect(() => {
    // the room the frame gives the bar, not the bar's own width
    const element = bar.current?.parentElement;
    if (!element || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => setNarrow(element.clientWidth < NARROW_BAR_PX));
    observer.observe(element);
    return () => observer.disconnect();
  }, [drawn]);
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
  const columns = section.columnVisibility;
  const hiddenColumn = Object.values(columns?.visibility ?? {}).some((visible) => visible === false);
  const iconsOnly = Boolean(section.isChatOpen);
  const filtersLabel = t("filters_text", "Filtros");
  return (
    <div ref={bar} data-slot="filter-section-bar" className={cn("flex flex-wrap items-center gap-2", className)}>
      {section.customActions}
      {showsReset(section) && (
        <Button type="button" variant="ghost" size="sm" onClick={reset} aria-label={t("reset_filters", "Redefinir")}>
          <RotateCcw />
          {!iconsOnly && t("reset_filters", "Redefinir")}
        </Button>
      )}
      {section.saveAsEnvDefault && (
        <Button type="button" variant="outline" size="sm" disabled={section.saveAsEnvDefault.isSaving} onClick={section.saveAsEnvDefault.onSave}>
          {section.saveAsEnvDefault.isSaving && <Loader2 className="animate-spin" />}
          {t("save_for_all_text", "Salvar para todos")}
        </Button>
      )}
      {section.variant === "tabs" ? (
        <TabsPanel
          section={section}
          label={narrow || iconsOnly ? "" : filtersLabel}
          dot={{ environment: mainApplies, active: Boolean(section.hasActiveFilters || section.sort?.hasActiveSort || hiddenColumn) }}
        />
      ) : (
        <>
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
                <DateRangeButton data-filters-trigger="" icon={<Filter />} label={filtersLabel} hasEnvFilterIndicator={mainApplies} hasActiveIndicator={Boolean(section.hasActiveFilters)} />
              </PopoverTrigger>
              <PopoverContent align="end" className="flex max-h-[300px] w-80 flex-col gap-3 overflow-y-auto p-3" onInteractOutside={keepsPanelOpen} onFocusOutside={(event) => event.preventDefault()}>
                {panel && <MainFilterPanelView panel={panel} />}
                {items.map((item) => (
                  <FilterItemControl key={item.key} item={item} />
                ))}
              </PopoverContent>
            </Popover>
          )}
          {columns && columns.columns.length >= 2 && (
            <Popover>
              <PopoverTrigger asChild>
                <DateRangeButton icon={<Columns3 />} label={columns.label} hasActiveIndicator={hiddenColumn} />
              </PopoverTrigger>
              <PopoverContent align="end" className="w-64 p-2">
                <ColumnsList columns={columns} />
              </PopoverContent>
            </Popover>
          )}
        </>
      )}
      {section.search && <SearchBox search={section.search} onReset={reset} />}
      {section.trailingActions}
      {section.add_new && (
        <Button type="button" size="sm" onClick={section.add_new.onClick}>
          <Plus />
          {section.add_new.label ?? t("new_task", "Nova tarefa")}
        </Button>
      )}
    </div>
  );
}
