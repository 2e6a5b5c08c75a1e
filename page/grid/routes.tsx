import { Route } from "react-router";
import { lazyPage } from "../core/routes/lazy-page";
import type { FeatureRoutes } from "../core/routes/route-areas";

export const gridRoutes: FeatureRoutes = {
  company: () => <Route path="grid" element={lazyPage(() => import("./sample/GridSamplePage"))} />,
};
