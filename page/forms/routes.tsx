import { Route } from "react-router";
import { lazyPage, pendingPage } from "../core/routes/lazy-page";
import type { FeatureRoutes } from "../core/routes/route-areas";

const trashPage = lazyPage(() => import("./trash/TrashPage"));
const formsPage = lazyPage(() => import("./FormsPage"));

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
      <Route path="forms" element={formsPage} />
      <Route path="imports" element={pendingPage("importsPage")} />
      <Route path="exports" element={pendingPage("ExportsPage")} />
    </>
  ),
};
