import { Navigate, Route } from "react-router";
import { lazyPage, pendingPage } from "../core/routes/lazy-page";
import type { FeatureRoutes } from "../core/routes/route-areas";

// The template moderation pages stand outside the rest of the back office, whose own sign-in is not built yet.
const staffTemplatesLayout = lazyPage(() => import("./templates/StaffTemplatesLayout"));
const modelsCategoriesPage = lazyPage(() => import("./templates/ModelsCategoriesPage"));
const modelsCatalogPage = lazyPage(() => import("./templates/ModelsCatalogPage"));
const modelDetailPage = lazyPage(() => import("./templates/ModelDetailPage"));
const helpPage = lazyPage(() => import("./help/HelpPage"));

export const adminRoutes: FeatureRoutes = {
  staff: () => (
    <>
      <Route path="/admin/login" element={pendingPage("AdminLoginPage")} />
      <Route path="/admin" element={pendingPage("AdminGuard")}>
        <Route element={pendingPage("AdminLayout")}>
          <Route index element={<Navigate to="/admin/dashboard" replace />} />
          <Route path="dashboard" element={pendingPage("DashboardPage")} />
          <Route path="clientes" element={<Navigate to="/admin/clientes/todos" replace />} />
          <Route path="clientes/:status" element={pendingPage("ClientsListPage")} />
          <Route path="espacos" element={pendingPage("WorkspacesListPage")} />
          <Route path="espacos/:uuid" element={pendingPage("WorkspaceDetailPage")} />
          <Route path="releases" element={pendingPage("ReleasesListPage")} />
        </Route>
      </Route>
      <Route path="/admin/models" element={staffTemplatesLayout}>
        <Route index element={<Navigate to="/admin/models/categories" replace />} />
        <Route path="categories" element={modelsCategoriesPage} />
        <Route path="catalog">
          <Route index element={modelsCatalogPage} />
          <Route path=":model_id" element={modelDetailPage} />
        </Route>
      </Route>
    </>
  ),
  company: () => (
    <Route
      path="help"
      element={<div className="enterprise-profile-shell flex h-full flex-col overflow-y-auto bg-white dark:bg-background">{helpPage}</div>}
    />
  ),
};
