export { clearPausedMainFilters, onPausedMainFiltersChange } from "./paused-main-filters";
