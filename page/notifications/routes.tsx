import { Route } from "react-router";
import { lazyPage } from "../core/routes/lazy-page";
import type { FeatureRoutes } from "../core/routes/route-areas";

const notificationsPage = lazyPage(() => import("./inbox/NotificationsPage"));

export const notificationRoutes: FeatureRoutes = {
  company: () => <Route path="notification" element={notificationsPage} />,
};
