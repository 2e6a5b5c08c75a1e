import { Route } from "react-router";
import { pendingPage } from "../core/routes/lazy-page";
import type { FeatureRoutes } from "../core/routes/route-areas";

export const environmentRoutes: FeatureRoutes = {
  company: () => (
    <>
      <Route path="models" element={pendingPage("modalTemplate")} />
      <Route path="models/:model_id" element={pendingPage("modalTemplateId")} />
      <Route path="environments" element={pendingPage("settings")} />
      <Route path="f/:folder_id" element={pendingPage("folderPage")} />
    </>
  ),
};
