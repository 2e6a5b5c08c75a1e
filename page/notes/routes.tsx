import { Route } from "react-router";
import { lazyPage } from "../core/routes/lazy-page";
import type { FeatureRoutes } from "../core/routes/route-areas";
import { NotesPageSkeleton } from "../core/routes/skeletons";

const notePage = lazyPage(() => import("./page/NotePage"), <NotesPageSkeleton />);

export const noteRoutes: FeatureRoutes = {
  company: () => <Route path="notes" element={notePage} />,
};
