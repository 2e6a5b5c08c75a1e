import type { Feature } from "../core/boot/feature";
import { EnterpriseProvider } from "./EnterpriseProvider";
import { companyRoutes } from "./routes";
import { lazyPart } from "../core/boot/lazy-named";
export { EnterpriseProvider } from "./EnterpriseProvider";
export { EnterpriseContext, useEnterpriseContext, useOptionalEnterpriseContext } from "./enterprise-context";
export type { EnterpriseContextValue, SwitchSplash } from "./enterprise-context";
export { CompanyRouteLoader } from "./CompanyRouteLoader";
export { CompanyLoadingSkeleton } from "./CompanyLoadingSkeleton";
export { SettingsGuard } from "./SettingsGuard";
export { useEnterpriseRole, roleFlags, roleQueryKey } from "./role";
export { EnterpriseStaffGuard } from "./StaffGuard";
export { useUserEnterprises, parseCompanyPivots } from "./user-enterprises";
export type { CompanyPivot } from "./user-enterprises";
export { companyGlance } from "./glance";
export type { CompanyGlance } from "./glance";
export { provideCompanyEventDelegates } from "./company-events";
export type { CompanyEventDelegates } from "./company-events";
export type { OnlineUser } from "./companies-api";
export { pickReachableCompany } from "./pick-reachable-company";
export {
  getEnterpriseByUuid,
  getLastEnterprise,
  lastEnterpriseOf,
  listUserEnterprises,
  switchEnterprise,
  pick,
} from "./companies-api";
export type { LastEnterprise } from "./companies-api";
export { readSelectedEnterprise, storeSelectedEnterprise, clearSelectedEnterprise, keptEnterprise, SELECTED_ENTERPRISE_KEY } from "./selected-enterprise";
export { parseEnterprise } from "./types";
export type { Enterprise, EnterpriseRole } from "./types";
export { EnterpriseSwitchSplash } from "./EnterpriseSwitchSplash";
export { companySettingsLayout, manageEnterprisesLayout } from "./routes";

export const companiesFeature: Feature = {
  name: "companies",
  routes: companyRoutes,
  providers: [{ slot: "enterprise", provider: EnterpriseProvider }],
};
export { ALL_ENTERPRISES_KEY, getAllEnterprises, parseAllEnterprises, useAllEnterprises, useDeleteEnterprise } from "./all-enterprises";
export type { AllEnterprises } from "./all-enterprises";
export { showForbiddenToast, showForbiddenToastFor403 } from "./settings/forbidden-toast";
export { useSettingsMenu } from "./settings/settings-menu";
export type { SettingsMenuItem } from "./settings/settings-menu";
export { useEnterpriseMembers, membersKey } from "./members/members-api";
export type { EnterpriseMember, EnterpriseInvitation } from "./members/members-api";
export const InviteMembers = lazyPart(() => import("./members/InviteMembers"), "InviteMembers");
export { useInviteActions } from "./members/invite-actions";
export { registerProfileTab } from "./account/profile-tab-slots";
export type { ReceivedInvite } from "./members/invite-actions";
export { useCreateEnterprise } from "./management/manage-api";
export type { NewCompany } from "./management/manage-api";
export { provideConnectionInviteActions } from "./management/connection-invite-actions";
export type { ConnectionInviteActions } from "./management/connection-invite-actions";
