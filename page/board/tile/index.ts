export { CardTile, tileDragData, tileDragId, tileKey } from "./CardTile";
export type { CardTileProps, TileDragBindings } from "./CardTile";
export type { BoardCardEntry, FieldVisibilityMap } from "./tile-fields";
export { environmentViewOption, STANDARD_KEY } from "./tile-fields";
export { safeImageSrc, safeLinkHref } from "../../core/links";
export { TileDetailsScope } from "./tile-details";
export { TileSharedScope } from "./tile-shared";
export { useTileArming } from "./tile-arming";
export { tileSignature } from "./tile-memo";
