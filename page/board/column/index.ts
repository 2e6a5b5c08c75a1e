export { BoardColumn, shortColumnName, VIRTUAL_ABOVE, TILE_ESTIMATE_PX, TILE_GAP_PX } from "./BoardColumn";
export type { BoardColumnProps, BoardColumnRecord, ColumnDragBindings, ColumnWrites, QuickAddRequest } from "./BoardColumn";
export { nearEnd, useInfiniteColumn } from "./infinite-loading";
export { useColumnWrites } from "./column-writes";
export { NewColumnButton } from "./NewColumnButton";
export { columnLefts } from "./near-view";
export type { NewColumnButtonProps } from "./NewColumnButton";
