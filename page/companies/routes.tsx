import { Navigate, Route } from "react-router";
import { lazyPage } from "../core/routes/lazy-page";
import type { FeatureRoutes } from "../core/routes/route-areas";

const passwordRedirect = lazyPage(() => import("../core/routes/redirects/PasswordRedirect"));
const languageRedirect = lazyPage(() => import("../core/routes/redirects/LanguageRedirect"));
const profileEnterpriseRedirect = lazyPage(() => import("../core/routes/redirects/ProfileEnterpriseRedirect"));

/** The layout of company management, around the "manage" routes of every feature. */
export const manageEnterprisesLayout = lazyPage(() => import("./management/ManageEnterprisesLayout"));
const manageEnterprisesPage = lazyPage(() => import("./management/ManageEnterprisesPage"));
const restoreEnterprisePage = lazyPage(() => import("./management/RestoreEnterprisePage"));
const profilePage = lazyPage(() => import("./account/ProfilePage"));

/** The company settings page, around the "settings-tabs" routes of every feature. */
export const companySettingsLayout = lazyPage(() => import("./settings/SettingsLayout"));

const enterpriseInformation = lazyPage(() => import("./settings/EnterpriseInformation"));
const workspaceSettingsPage = lazyPage(() => import("./settings/WorkspaceSettingsPage"));
const dangerZonePage = lazyPage(() => import("./settings/DangerZonePage"));
const membersPage = lazyPage(() => import("./members/MembersPage"));
const userProfilePage = lazyPage(() => import("./member-profile/UserProfilePage"));

export const companyRoutes: FeatureRoutes = {
  manage: () => (
    <>
      <Route path="/manage-enterprises" element={manageEnterprisesPage} />
      <Route path="/manage-enterprises/recover/:uuid" element={restoreEnterprisePage} />
    </>
  ),
  company: () => (
    <>
      <Route path="profile/affiliates" element={<Navigate to="../profile-user?tab=affiliates" relative="path" replace />} />
      <Route path="profile/profile-user" element={profilePage} />
      <Route path="profile/password" element={passwordRedirect} />
      <Route path="language" element={languageRedirect} />
    </>
  ),
  "company-settings": () => (
    <>
      <Route path="profile/profile-enterprise/*" element={profileEnterpriseRedirect} />
      <Route path="member/:user_id" element={userProfilePage} />
    </>
  ),
  // An owner-only address opened directly waits (blank) until the role is read, then exists only for the owner.
  "settings-tabs": ({ isOwner, roleKnown }) => (
    <>
      <Route index element={<Navigate to="information" replace />} />
      <Route path="information" element={enterpriseInformation} />
      {(isOwner || !roleKnown) && <Route path="workspace" element={isOwner ? workspaceSettingsPage : null} />}
      <Route path="members" element={membersPage} />
      {(isOwner || !roleKnown) && <Route path="danger-zone" element={isOwner ? dangerZonePage : null} />}
    </>
  ),
};
