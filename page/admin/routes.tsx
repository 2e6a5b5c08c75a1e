import { Navigate, Route } from "react-router";
import { pendingPage } from "../core/routes/lazy-page";
import type { FeatureRoutes } from "../core/routes/route-areas";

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
          <Route path="models">
            <Route index element={<Navigate to="/admin/models/categories" replace />} />
            <Route path="categories" element={pendingPage("ModelsCategoriesPage")} />
            <Route path="catalog">
              <Route index element={pendingPage("ModelsCatalogPage")} />
              <Route path=":model_id" element={pendingPage("ModelDetailPage")} />
            </Route>
          </Route>
        </Route>
      </Route>
    </>
  ),
  company: () => (
    <Route
      path="help"
      element={<div className="enterprise-profile-shell flex h-full flex-col overflow-y-auto bg-white">{pendingPage("HelpPage")}</div>}
    />
  ),
};
