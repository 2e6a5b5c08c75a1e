import { Route } from "react-router";
import { lazyPage } from "../core/routes/lazy-page";
import type { FeatureRoutes } from "../core/routes/route-areas";

const taskDetailsPage = lazyPage(() => import("./details/TaskDetailsPage"));

// The task details as a page of their own.
export const cardsRoutes: FeatureRoutes = {
  company: () => (
    <>
      <Route path="e/:environment_id/t/:task_id/card" element={taskDetailsPage} />
      <Route path="t/:task_id/card" element={taskDetailsPage} />
    </>
  ),
};
