import { Route } from "react-router";
import { pendingPage } from "../core/routes/lazy-page";
import type { Feature } from "../core/boot/feature";

// Routes of screens whose feature folder does not export its own list yet.
// A feature that takes one over exports it from its index.ts and the entry
// here goes away.
export const pendingRoutes: Feature = {
  name: "pending",
  routes: {
    company: () => (
      <>
        {/* cards */}
        <Route path="e/:environment_id/t/:task_id/card" element={pendingPage("TaskDetailsPageLayout")} />
        <Route path="t/:task_id/card" element={pendingPage("TaskDetailsPageLayout")} />
        {/* outbox: the upload queue's screen */}
        <Route path="uploads" element={pendingPage("UploadsPage")} />
      </>
    ),
  },
};
