import type { Feature } from "../core/boot/feature";
import { gridRoutes } from "./routes";
export { useDataGrid, SELECT_COLUMN_ID } from "./data-grid/use-data-grid";
export type { DataGridMeta, DataGridOptions, GridColumnMeta, GridMenuItem } from "./data-grid/use-data-grid";
export { DataGrid } from "./data-grid/DataGrid";
export type { DataGridProps } from "./data-grid/DataGrid";
export { tokenizeSearch, matchesSearch, highlightTerm } from "./filters/search-words";
export { dateRangePresets } from "./filters/date-presets";
export type { DateRangePreset } from "./filters/date-presets";
export { DateRangeButton, DateRangePicker, SortMenu } from "./filters/FilterControls";
export type { SortOption } from "./filters/FilterControls";

export const gridFeature: Feature = { name: "grid", routes: gridRoutes };
