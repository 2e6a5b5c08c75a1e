import type { Feature } from "../core/boot/feature";
import { boardRoutes } from "./routes";
export { KanbanSkeleton, kanbanColumnCardCount } from "./KanbanSkeleton";

export const boardFeature: Feature = { name: "board", routes: boardRoutes };
