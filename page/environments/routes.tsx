import { Route } from "react-router";
import { lazyPage, pendingPage } from "../core/routes/lazy-page";
import type { FeatureRoutes } from "../core/routes/route-areas";

const folderPage = lazyPage(() => import("./organiser/FolderPage"));
const environmentOrganizerPage = lazyPage(() => import("./organiser/EnvironmentOrganizerPage"));

export const environmentRoutes: FeatureRoutes = {
  company: () => (
    <>
      <Route path="models" element={pendingPage("modalTemplate")} />
      <Route path="models/:model_id" element={pendingPage("modalTemplateId")} />
      <Route path="environments" element={environmentOrganizerPage} />
      <Route path="f/:folder_id" element={folderPage} />
    </>
  ),
};
