import { Route } from "react-router";
import { pendingPage } from "../core/routes/lazy-page";
import type { FeatureRoutes } from "../core/routes/route-areas";
import { NotesPageSkeleton } from "../core/routes/skeletons";

export const noteRoutes: FeatureRoutes = {
  company: () => <Route path="notes" element={pendingPage("NotePage", <NotesPageSkeleton />)} />,
};
