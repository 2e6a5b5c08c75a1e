import { Route } from "react-router";
import { lazyPage, statePage } from "../core/routes/lazy-page";
import type { FeatureRoutes } from "../core/routes/route-areas";
import { loadTrashPage } from "./trash/trash-preload";

// drawn once its module is in, without a suspense fallback whose reveal React would hold back
const trashPage = statePage(loadTrashPage);
const formsPage = lazyPage(() => import("./FormsPage"));
const successPage = lazyPage(() => import("./success/FormSuccessPage"));
const automationPage = lazyPage(() => import("./automation/AutomationPage"));
const importsPage = lazyPage(() => import("./imports/ImportsPage"));
const exportsPage = lazyPage(() => import("./exports/ExportsPage"));

export const formRoutes: FeatureRoutes = {
  public: () => <Route path="/form/success" element={successPage} />,
  "company-settings": () => (
    <>
      <Route path="trash" element={trashPage} />
      <Route path="profile/automation" element={automationPage} />
    </>
  ),
  "settings-tabs": () => (
    <>
      <Route path="forms" element={formsPage} />
      <Route path="imports" element={importsPage} />
      <Route path="exports" element={exportsPage} />
    </>
  ),
};
