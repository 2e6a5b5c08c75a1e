import type { Feature } from "../core/boot/feature";
import { lazyPart } from "../core/boot/lazy-named";
import { registerCardFieldMenu, registerCardFieldRows, registerSubtaskFields } from "../cards";
import { provideEnvironmentEvents } from "../environments";
import { gridRoutes } from "./routes";
import { inputCardEventMap } from "./fields/input-events";
export { useDataGrid, SELECT_COLUMN_ID } from "./data-grid/use-data-grid";
export type { DataGridApi, DataGridMeta, DataGridOptions, GridColumnMeta, GridMenuItem, ContextMenuContext } from "./data-grid/use-data-grid";
export type { CellUpdate, ColumnSummaryType, GridCellVariant, GridFileRecord, RowHeight } from "./data-grid/model/grid-types";
export { ROW_HEIGHTS } from "./data-grid/model/grid-types";
export { DataGrid } from "./data-grid/DataGrid";
// The grid's own check box, for hosts that draw their selection cell (rows that cannot be selected).
export { GridCheckbox } from "./data-grid/cells/GridCheckbox";
export type { DataGridProps } from "./data-grid/DataGrid";
export { DataGridViewMenu } from "./data-grid/view/DataGridViewMenu";
export { DataGridSortMenu } from "./data-grid/view/DataGridSortMenu";
export { Sortable, SortableContent, SortableItem, SortableItemHandle, SortableOverlay } from "./data-grid/view/Sortable";
export type { SortableProps } from "./data-grid/view/Sortable";
export { DataGridKeyboardShortcuts } from "./data-grid/view/KeyboardShortcuts";

export {
  emptyFilters,
  filterSignature,
  flatFilterParams,
  isEmptyFilters,
  mergeWithMainFilter,
  nestedFilterParams,
  normalizeCardFilters,
  unionFilters,
  NO_TAGS,
  VIEW_KEYS,
  type CardFilters,
  type UserFilters,
  type ViewKey,
} from "./filters/card-filters";
export { normalizeDefaultFilterSet, normalizeSessionFilterSet, type DefaultFilterSet, type SessionFilterSet } from "./filters/filter-sets";
export { describeMainFilter, type FilterChipGroup, type FilterLookups } from "./filters/describe-main-filter";
export { filterErrorMessage } from "./filters/filter-errors";
export { filterApi, type CardCreator } from "./filters/filter-api";
export { useCardCreatorsQuery, useEnterpriseCardCreatorsQuery } from "./filters/use-card-creators";
export { useEnvironmentDefaultFilter } from "./filters/use-default-filter";
export { useSessionFiltersSync } from "./filters/use-session-filters-sync";
export { useEnvironmentFilterIntegration, type MainFilterPanel, type SaveAsEnvDefault } from "./filters/use-filter-integration";
export { tokenizeSearch, matchesSearch, searchMatcher, foldForSearch, highlightTerm } from "./search/search-match";
export { useSearchWriter } from "./search/use-search-writer";
export { dateRangePresets, sameDayRange, parseDay, toDayText, FUTURE_PRESETS, type DatePreset, type DateRange, type PresetId } from "./dates/date-presets";
export { useDatePresets } from "./dates/use-today";
export { DateRangePicker } from "./dates/DateRangePicker";
export { DateRangeButton } from "./dates/DateRangeButton";
export { SortMenu } from "./sort/SortMenu";
export type { SortOption } from "./sort/sort-options";
export { FilterSectionBar } from "./bar/FilterSectionBar";
export { EnvironmentFilterControls } from "./bar/EnvironmentFilterControls";
export { buildFilterSections, environmentMultiSelectFilter, responsibleFilterSection, toggleOptionsFilter } from "./bar/build-filter-sections";
export { DATE_FILTER_COLORS, type FilterItem, type FilterSection, type EnvironmentOption } from "./bar/filter-section";

export { FIELD_TYPES, hasValue, normalizeInputType } from "./fields/input-types";
export type { InputType } from "./fields/input-types";
export type { CardInputValue, InputCard, InputContent, InputFile, OptionSelect } from "./fields/input-records";
export { parseInputCard } from "./fields/input-records";
export { resolveFieldVisibility } from "./fields/field-visibility";
export * from "./fields/input-keys";
export { CURRENCY_SYMBOLS, countryForLocale, currencyForCountry } from "./fields/currency";
export { accepts as acceptsFile, formatFileSize } from "./data-grid/cells/file-checks";
export { InputTypeIcon } from "./fields/InputTypeIcon";
export { countriesOfCurrency, currencyCountries, type CurrencyCountry } from "./fields/money/currency-countries";
export const FlagImage = lazyPart(() => import("./fields/money/FlagImage"), "FlagImage");
export type { CurrencyInputProps } from "./fields/money/CurrencyInput";
export const CurrencyInput = lazyPart(() => import("./fields/money/CurrencyInput"), "CurrencyInput");
export type { AddFieldsProps } from "./fields/manage/AddFields";
export const AddFields = lazyPart(() => import("./fields/manage/AddFields"), "AddFields");
export type { InlineFieldCellProps } from "./fields/inline/InlineFieldCell";
export const InlineFieldCell = lazyPart(() => import("./fields/inline/InlineFieldCell"), "InlineFieldCell");
export { valueInInputs } from "./fields/inline/inline-value";
export { attachInputFiles, fileKeyOf, filesInInputs, gridRecordOf, removeInputFiles } from "./fields/input-files";
export { displayValue, valueColor } from "./fields/input-values";
export const CustomFieldsSettings = lazyPart(() => import("./fields/manage/CustomFieldsSettings"), "CustomFieldsSettings");

export const gridFeature: Feature = {
  name: "grid",
  routes: gridRoutes,
  // The task details draw the custom-field rows, switches and subtask columns, which load with the first details shown;
  // the environment channel's field events reach the field and card caches.
  bind: () => {
    registerCardFieldRows(lazyPart(() => import("./fields/details/CustomFieldRows"), "CustomFieldRows"));
    registerCardFieldMenu(lazyPart(() => import("./fields/details/CustomFieldSwitches"), "CustomFieldSwitches"));
    const columns = () => import("./fields/subtasks/SubtaskFieldColumns");
    registerSubtaskFields({
      Chooser: lazyPart(columns, "SubtaskFieldChooser"),
      Header: lazyPart(columns, "SubtaskFieldHeader"),
      Cells: lazyPart(columns, "SubtaskFieldCells"),
    });
    provideEnvironmentEvents((context) => inputCardEventMap(context.queryClient, context.environmentId));
  },
};
