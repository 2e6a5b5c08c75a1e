import type { Feature } from "../core/boot/feature";
import { lazyPart } from "../core/boot/lazy-named";
import { registerCardFieldRows } from "../cards";
import { provideEnvironmentEvents } from "../environments";
import { gridRoutes } from "./routes";
import { inputCardEventMap } from "./fields/input-events";
export { useDataGrid, SELECT_COLUMN_ID } from "./data-grid/use-data-grid";
export type { DataGridMeta, DataGridOptions, GridColumnMeta, GridMenuItem } from "./data-grid/use-data-grid";
export { DataGrid } from "./data-grid/DataGrid";
export type { DataGridProps } from "./data-grid/DataGrid";
export { tokenizeSearch, matchesSearch, highlightTerm } from "./filters/search-words";
export { dateRangePresets } from "./filters/date-presets";
export type { DateRangePreset } from "./filters/date-presets";
export { DateRangeButton, DateRangePicker, SortMenu } from "./filters/FilterControls";
export type { SortOption } from "./filters/FilterControls";

export { FIELD_TYPES, hasValue, normalizeInputType } from "./fields/input-types";
export type { InputType } from "./fields/input-types";
export type { CardInputValue, InputCard, InputContent, InputFile, OptionSelect } from "./fields/input-records";
export { resolveFieldVisibility } from "./fields/field-visibility";
export * from "./fields/input-keys";
export type { CurrencyInputProps } from "./fields/money/CurrencyInput";
export const CurrencyInput = lazyPart(() => import("./fields/money/CurrencyInput"), "CurrencyInput");
export type { AddFieldsProps } from "./fields/manage/AddFields";
export const AddFields = lazyPart(() => import("./fields/manage/AddFields"), "AddFields");
export const CustomFieldsSettings = lazyPart(() => import("./fields/manage/CustomFieldsSettings"), "CustomFieldsSettings");

export const gridFeature: Feature = {
  name: "grid",
  routes: gridRoutes,
  // The task details draw the custom-field rows, which load with the first details shown;
  // the environment channel's field events reach the field and card caches.
  bind: () => {
    registerCardFieldRows(lazyPart(() => import("./fields/details/CustomFieldRows"), "CustomFieldRows"));
    provideEnvironmentEvents((context) => inputCardEventMap(context.queryClient, context.environmentId));
  },
};
