import { Route } from "react-router";
import { lazyPage } from "../core/routes/lazy-page";
import type { FeatureRoutes } from "../core/routes/route-areas";

const inviteAcceptPage = lazyPage(() => import("./InviteAcceptPage"));
const affiliateInvitePage = lazyPage(() => import("./AffiliateInvitePage"));

export const invitationRoutes: FeatureRoutes = {
  public: () => (
    <>
      <Route path="/invite/:uuid" element={inviteAcceptPage} />
      <Route path="/invite-ref/:code" element={affiliateInvitePage} />
    </>
  ),
};
