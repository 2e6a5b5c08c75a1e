import { Route } from "react-router";
import { pendingPage } from "../core/routes/lazy-page";
import type { FeatureRoutes } from "../core/routes/route-areas";

export const connectionRoutes: FeatureRoutes = {
  manage: () => <Route path="/connection-invite/:uuid" element={pendingPage("AcceptConnectionInvitePage")} />,
  "settings-tabs": () => (
    <>
      <Route path="vorn-connect" element={pendingPage("VornConnectPage")} />
      <Route path="vorn-connect/:connectionUuid" element={pendingPage("VornConnectDetailPage")} />
    </>
  ),
};
