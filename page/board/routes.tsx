import { Route } from "react-router";
import { getStoredToken } from "../core/api";
import { lazyPage, preloadableModule } from "../core/routes/lazy-page";
import { holdFirstRenderFor } from "../core/routes/first-screen-modules";
import TaskIdRedirect from "../core/routes/redirects/TaskIdRedirect";
import type { FeatureRoutes } from "../core/routes/route-areas";
import { DashboardSkeleton, PageLoadingSkeleton } from "../core/routes/skeletons";
import { routeScope } from "../environments";
import { listOpenActions } from "../outbox";
import { KanbanSkeleton } from "./KanbanSkeleton";
import { prepareEarlyBoardSeed } from "./data/board-seeding";
import { startEarlyBoardRead } from "./data/early-board-read";
import { startEarlyBoardFetch } from "./data/early-board-fetch";
import { KANBAN_ADDRESS } from "./view-address";

// A view's module fetched ahead (below) is drawn by the route's first render, without its placeholder
// and without the renderer's hold on content revealed after a placeholder.
const loadList = preloadableModule(() => import("./list/ListViewPage"));
const loadKanban = preloadableModule(() => import("./kanban/KanbanBoard"));
const loadCalendar = preloadableModule(() => import("./calendar/EnvironmentViewCalendar"));
const loadCharts = preloadableModule(() => import("./charts/EnvironmentViewGraphic"));

const listPage = lazyPage(loadList, <PageLoadingSkeleton />);
const kanbanPage = lazyPage(loadKanban, <KanbanSkeleton seedKey="kanban" />);
const calendarPage = lazyPage(loadCalendar, <PageLoadingSkeleton />);
const chartsPage = lazyPage(loadCharts, <DashboardSkeleton />);

const VIEW_OF_ADDRESS: [RegExp, () => Promise<unknown>][] = [
  [KANBAN_ADDRESS, loadKanban],
  [/\/e\/[^/]+\/list$/, loadList],
  [/\/e\/[^/]+\/calendar$/, loadCalendar],
  [/\/e\/[^/]+\/graphics$/, loadCharts],
];

/**
 * A signed-in page opened on a board view fetches that view's module at once,
 * while the session and company checks still wait on the service, instead of
 * after them. Signed out, the sign-in page comes first and nothing is fetched.
 */
export function preloadViewOf(pathname: string, signedIn: boolean): boolean {
  const load = signedIn ? VIEW_OF_ADDRESS.find(([address]) => address.test(pathname))?.[1] : undefined;
  // the board's answer is asked for before the view's many files take the browser's connections
  if (load === loadKanban) void startEarlyBoardFetch(pathname);
  // a failure shows where the route itself renders
  const loading = load ? Promise.resolve(load()) : undefined;
  loading?.catch(() => undefined);
  // The board's stored columns and first pages are read now, beside its code, not once its many chunks are in.
  // A board the local database holds is drawn by the application's first render, tiles included: that render
  // waits for the read with the outbox's open actions laid over it (rendered during it, it takes the main
  // thread the read's answers wait for) and for the board's code. A board the service must send comes after
  // the frame, as before.
  if (load === loadKanban)
    holdFirstRenderFor(
      startEarlyBoardRead(routeScope(pathname).environmentUuid).then((found) => (found ? Promise.all([loading, prepareEarlyBoardSeed(listOpenActions)]) : undefined)),
    );
  return load !== undefined;
}

if (typeof window !== "undefined") preloadViewOf(window.location.pathname, getStoredToken() !== null);

function boardWithTaskRedirect() {
  return (
    <>
      {kanbanPage}
      {/* in the board's own module: loaded on its own, it held the whole page behind the frame's placeholder */}
      <TaskIdRedirect />
    </>
  );
}

export const boardRoutes: FeatureRoutes = {
  company: () => (
    <>
      <Route path="e/:environment_id/k" element={boardWithTaskRedirect()} />
      <Route path="e/:environment_id/calendar" element={calendarPage} />
      <Route path="e/:environment_id/graphics" element={chartsPage} />
      <Route path="e/:environment_id/list" element={listPage} />
      <Route path="e/:environment_id/t/:task_id/k" element={boardWithTaskRedirect()} />
      <Route path="t/:task_id/k" element={boardWithTaskRedirect()} />
    </>
  ),
};
