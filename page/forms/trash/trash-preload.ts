import { queryClient } from "../../core/query";
import { preloadableModule } from "../../core/routes/lazy-page";
import { prefetchTrashList } from "../../trash";
import { DEFAULT_FILTERS, TRASH_TABS, trashListParams } from "./trash-tabs";

export const loadTrashPage = preloadableModule(() => import("./TrashPage"));

/**
 * A press on the trash's link: the page's module and its first tab's first
 * page load while the settings guard checks the role, so the rows can show in
 * the page's first drawing.
 */
export function preloadTrash(companyUuid: string): void {
  void loadTrashPage();
  prefetchTrashList(queryClient, companyUuid, TRASH_TABS[0]!.type, trashListParams(DEFAULT_FILTERS, ""));
}
