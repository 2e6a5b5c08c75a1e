import type { Feature } from "../core/boot/feature";
import { gridRoutes } from "./routes";
export { clearPausedMainFilters, onPausedMainFiltersChange } from "./paused-main-filters";

export const gridFeature: Feature = { name: "grid", routes: gridRoutes };
