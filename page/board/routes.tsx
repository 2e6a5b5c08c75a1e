import { Route } from "react-router";
import { lazyPage } from "../core/routes/lazy-page";
import type { FeatureRoutes } from "../core/routes/route-areas";
import { PageLoadingSkeleton } from "../core/routes/skeletons";
import { DashboardSkeleton } from "../my-tasks";
import { KanbanSkeleton } from "./KanbanSkeleton";

const taskIdRedirect = lazyPage(() => import("../core/routes/redirects/TaskIdRedirect"));
const listPage = lazyPage(() => import("./list/ListViewPage"), <PageLoadingSkeleton />);
const kanbanPage = lazyPage(() => import("./kanban/KanbanBoard"), <KanbanSkeleton seedKey="kanban" />);
const calendarPage = lazyPage(() => import("./calendar/EnvironmentViewCalendar"), <PageLoadingSkeleton />);
const chartsPage = lazyPage(() => import("./charts/EnvironmentViewGraphic"), <DashboardSkeleton />);

function boardWithTaskRedirect() {
  return (
    <>
      {kanbanPage}
      {taskIdRedirect}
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
