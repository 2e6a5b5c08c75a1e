import { Route } from "react-router";
import { lazyPage } from "../../core/routes/lazy-page";
import type { FeatureRoutes } from "../../core/routes/route-areas";

const uploadsPage = lazyPage(() => import("./UploadsPage"));

export const pendingWorkRoutes: FeatureRoutes = {
  company: () => <Route path="uploads" element={uploadsPage} />,
};
