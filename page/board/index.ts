export { KanbanSkeleton, kanbanColumnCardCount } from "./KanbanSkeleton";
