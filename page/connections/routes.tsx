import { Route } from "react-router";
import { lazyPage } from "../core/routes/lazy-page";
import type { FeatureRoutes } from "../core/routes/route-areas";

const acceptPage = lazyPage(() => import("./accept/AcceptConnectionInvitePage"));
const connectPage = lazyPage(() => import("./settings/VornConnectPage"));
const detailPage = lazyPage(() => import("./detail/VornConnectDetailPage"));

export const connectionRoutes: FeatureRoutes = {
  manage: () => <Route path="/connection-invite/:uuid" element={acceptPage} />,
  "settings-tabs": () => (
    <>
      <Route path="vorn-connect" element={connectPage} />
      <Route path="vorn-connect/:connectionUuid" element={detailPage} />
    </>
  ),
};
