import { Route } from "react-router";
import { lazyPage } from "../core/routes/lazy-page";
import type { FeatureRoutes } from "../core/routes/route-areas";

const folderPage = lazyPage(() => import("./organiser/FolderPage"));
const templateCatalogPage = lazyPage(() => import("./templates/TemplateCatalogPage"));
const templateDetailPage = lazyPage(() => import("./templates/TemplateDetailPage"));
const environmentOrganizerPage = lazyPage(() => import("./organiser/EnvironmentOrganizerPage"));

export const environmentRoutes: FeatureRoutes = {
  company: () => (
    <>
      <Route path="models" element={templateCatalogPage} />
      <Route path="models/:model_id" element={templateDetailPage} />
      <Route path="environments" element={environmentOrganizerPage} />
      <Route path="f/:folder_id" element={folderPage} />
    </>
  ),
};
