import { Route } from "react-router";
import { lazyPage, pendingPage } from "../core/routes/lazy-page";
import type { FeatureRoutes } from "../core/routes/route-areas";
import { loadTrashPage } from "./trash/trash-preload";

const trashPage = lazyPage(loadTrashPage);

export const formRoutes: FeatureRoutes = {
  public: () => <Route path="/form/success" element={pendingPage("FormSuccessPage")} />,
  "company-settings": () => (
    <>
      <Route path="trash" element={trashPage} />
      <Route path="profile/automation" element={pendingPage("automation")} />
    </>
  ),
  "settings-tabs": () => (
    <>
      <Route path="forms" element={pendingPage("forms-view-enterprise")} />
      <Route path="imports" element={pendingPage("importsPage")} />
      <Route path="exports" element={pendingPage("ExportsPage")} />
    </>
  ),
};
