// The company trash's service calls, caches and confirmation texts: the
// trash page, task details, the board and the note page all use them.
import type { Feature } from "../core/boot/feature";
import { bindTrashRefresh } from "./model/trash-bindings";

export { getTrashDeleteConfirmCopy } from "./model/confirm-copy";
export type { TrashConfirmKind } from "./model/confirm-copy";
export { trashFailureMessage } from "./model/trash-api";
export { prefetchTrashList, useDeleteTrashForever, useRestoreTrashItems, useTrashCounts, useTrashList } from "./model/trash-queries";
export { countOf, ITEM_TYPE_OF_LIST, pickCardPivot, TRASH_LIST_TYPES, trashItemTitle } from "./model/trash-records";
export type { TrashItem, TrashItemType, TrashListType, TrashMark } from "./model/trash-records";
export type { TrashListParams } from "./model/trash-api";

export const trashFeature: Feature = { name: "trash", bind: bindTrashRefresh };
