import { Navigate, Route } from "react-router";
import { lazyPage } from "../core/routes/lazy-page";
import type { FeatureRoutes } from "../core/routes/route-areas";
import { AdminGuard } from "./session/AdminGuard";

const helpPage = lazyPage(() => import("./help/HelpPage"));
const adminLoginPage = lazyPage(() => import("./login/AdminLoginPage"));
const adminLayout = lazyPage(() => import("./layout/AdminLayout"));
const dashboardPage = lazyPage(() => import("./dashboard/DashboardPage"));
const clientsListPage = lazyPage(() => import("./clients/ClientsListPage"));
const workspacesListPage = lazyPage(() => import("./workspaces/WorkspacesListPage"));
const workspaceDetailPage = lazyPage(() => import("./workspaces/WorkspaceDetailPage"));
const releasesListPage = lazyPage(() => import("./releases/ReleasesListPage"));
const modelsCategoriesPage = lazyPage(() => import("./templates/ModelsCategoriesPage"));
const modelsCatalogPage = lazyPage(() => import("./templates/ModelsCatalogPage"));
const modelDetailPage = lazyPage(() => import("./templates/ModelDetailPage"));

export const adminRoutes: FeatureRoutes = {
  staff: () => (
    <>
      <Route path="/admin/login" element={adminLoginPage} />
      <Route path="/admin" element={<AdminGuard />}>
        <Route element={adminLayout}>
          <Route index element={<Navigate to="/admin/dashboard" replace />} />
          <Route path="dashboard" element={dashboardPage} />
          <Route path="clientes" element={<Navigate to="/admin/clientes/todos" replace />} />
          <Route path="clientes/:status" element={clientsListPage} />
          <Route path="espacos" element={workspacesListPage} />
          <Route path="espacos/:uuid" element={workspaceDetailPage} />
          <Route path="releases" element={releasesListPage} />
          <Route path="models">
            <Route index element={<Navigate to="/admin/models/categories" replace />} />
            <Route path="categories" element={modelsCategoriesPage} />
            <Route path="catalog">
              <Route index element={modelsCatalogPage} />
              <Route path=":model_id" element={modelDetailPage} />
            </Route>
          </Route>
        </Route>
      </Route>
    </>
  ),
  company: () => (
    <Route
      path="help"
      element={<div className="enterprise-profile-shell flex h-full flex-col overflow-y-auto bg-white">{helpPage}</div>}
    />
  ),
};
