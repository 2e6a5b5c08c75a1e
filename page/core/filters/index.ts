export {
  clearPausedMainFilters,
  isMainFilterPaused,
  onPausedMainFiltersChange,
  setMainFilterPaused,
  PAUSED_CACHE_LIMIT,
} from "./paused-main-filters";
