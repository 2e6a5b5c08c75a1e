import { Route } from "react-router";
import { pendingPage } from "../core/routes/lazy-page";
import type { FeatureRoutes } from "../core/routes/route-areas";

// The full-page task details; the page itself comes with the task details screens.
export const cardsRoutes: FeatureRoutes = {
  company: () => (
    <>
      <Route path="e/:environment_id/t/:task_id/card" element={pendingPage("TaskDetailsPageLayout")} />
      <Route path="t/:task_id/card" element={pendingPage("TaskDetailsPageLayout")} />
    </>
  ),
};
