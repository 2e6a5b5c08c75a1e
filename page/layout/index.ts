import type { Feature } from "../core/boot/feature";
import { getStoredToken } from "../core/api";
import { lazyPage, preloadableModule } from "../core/routes/lazy-page";
import { holdFirstRenderFor } from "../core/routes/first-screen-modules";
import { registerChatNavigation } from "../chat";
import { clearLastChatId, getLastChatId, getNavValue, removeNavValue, setLastChatId, setNavValue } from "./nav-positions";
import { pendingWorkRoutes } from "./pending-work/routes";
import { lazyPart } from "../core/boot/lazy-named";

const loadSidebarLayout = preloadableModule(() => import("./SidebarLayout"));
// A signed-in page opened on a company address asks for the frame's module as the application loads, and the
// application's first render waits for it, so it draws the frame at once instead of suspending on it; a failure
// shows where the route renders.
if (typeof window !== "undefined" && getStoredToken() !== null && window.location.pathname.startsWith("/c/"))
  holdFirstRenderFor(Promise.resolve(loadSidebarLayout()));

/** The company area's frame, loaded with the first company address. */
export const sidebarLayout = lazyPage(loadSidebarLayout);

export {
  layoutNavKey,
  readLayoutNav,
  writeLayoutNav,
  mainRouteOf,
  environmentUuidOfRoute,
  viewOfRoute,
  lastEnvironmentRoute,
  openTaskPath,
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
export { PageTitle } from "./PageTitle";
export { DefaultPageHeader } from "./DefaultPageHeader";
export type { DefaultPageHeaderProps } from "./DefaultPageHeader";
// The settings head and its phone slot sit in the UI kit so the company settings pages (below the frame) can use them too.
export { SettingsPageHero } from "../core/components/SettingsPageHero";
export type { SettingsPageHeroProps } from "../core/components/SettingsPageHero";
export { SettingsHeaderActionContext, SettingsHeaderActionProvider, useSettingsHeaderAction } from "../core/components/settings-header-action";
export { MainContentLayout } from "./MainContentLayout";
export type { MainContentLayoutProps, ContentTab } from "./MainContentLayout";
export { PageShell } from "./PageShell";
export type { PageShellProps } from "./PageShell";
export { registerFrameAction, runFrameAction } from "./frame-actions";
export { registerFrameDialog } from "./frame-dialogs";
export { registerSidebarEnvironments, registerSidebarSection, type SlotSection } from "./sidebar-slots";
export { useScrollEdges, useScrollRestore } from "./use-scroll-restore";
export type { FrameAction } from "./frame-actions";
export type { SidebarSection } from "./sections";
export const SidebarPendingWork = lazyPart(() => import("./pending-work/SidebarPendingWork"), "SidebarPendingWork");
export { STATUS_LABELS, isCompletable, isFailed, percentOf, type ShownUploadTask, type UploadControls } from "./pending-work/upload-tasks";

/** The frame's own screen: the uploads page. */
export const layoutFeature: Feature = {
  name: "layout",
  routes: pendingWorkRoutes,
  // The chat pages remember their last chat and reading positions in the frame's navigation store.
  bind: () =>
    registerChatNavigation({
      getLastChatId,
      setLastChatId,
      clearLastChatId,
      positions: { get: getNavValue, set: setNavValue, remove: removeNavValue },
    }),
};
