import { Route } from "react-router";
import { pendingPage } from "../core/routes/lazy-page";
import type { FeatureRoutes } from "../core/routes/route-areas";

export const notificationRoutes: FeatureRoutes = {
  company: () => <Route path="notification" element={pendingPage("NotificationsPage")} />,
};
