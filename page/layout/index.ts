import { lazyPage } from "../core/routes/lazy-page";

/** The company area's frame, loaded with the first company address. */
export const sidebarLayout = lazyPage(() => import("./SidebarLayout"));

export {
  layoutNavKey,
  readLayoutNav,
  writeLayoutNav,
  mainRouteOf,
  environmentUuidOfRoute,
  viewOfRoute,
  lastEnvironmentRoute,
} from "./nav-memory";
export type { LayoutNavRecord, EnvironmentView } from "./nav-memory";
export {
  getLastChatId,
  setLastChatId,
  clearLastChatId,
  getScrollPosition,
  setScrollPosition,
  getNavValue,
  setNavValue,
  removeNavValue,
  getStoredSearch,
  setStoredSearch,
  getLastAccess,
  setLastAccess,
  clearLastAccess,
  isTaskRoute,
} from "./nav-positions";
