import { Navigate, Route } from "react-router";
import { lazyPage } from "../core/routes/lazy-page";
import type { FeatureRoutes } from "../core/routes/route-areas";
import { DashboardSkeleton, PageLoadingSkeleton } from "../core/routes/skeletons";

const inboxPage = lazyPage(() => import("./inbox/InboxPage"), <PageLoadingSkeleton />);
const calendarPage = lazyPage(() => import("./calendar/PersonalCalendarPage"), <PageLoadingSkeleton />);
const recurringPage = lazyPage(() => import("./recurring/RecurringPage"), <PageLoadingSkeleton />);
const dashboardPage = lazyPage(() => import("./dashboard/DashboardPage"), <DashboardSkeleton />);

export const myTaskRoutes: FeatureRoutes = {
  company: () => (
    <>
      <Route index element={dashboardPage} />
      <Route path="my-tasks">
        <Route index element={<Navigate to="list" replace />} />
        <Route path="list" element={inboxPage} />
        <Route path="calendar" element={calendarPage} />
        <Route path="recurring" element={recurringPage} />
      </Route>
    </>
  ),
};
