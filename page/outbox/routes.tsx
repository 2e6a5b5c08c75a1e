import { Route } from "react-router";
import { pendingPage } from "../core/routes/lazy-page";
import type { FeatureRoutes } from "../core/routes/route-areas";

// The upload queue's screen comes with the upload queue.
export const outboxRoutes: FeatureRoutes = {
  company: () => <Route path="uploads" element={pendingPage("UploadsPage")} />,
};
