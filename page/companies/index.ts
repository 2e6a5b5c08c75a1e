export { EnterpriseProvider } from "./EnterpriseProvider";
export { useEnterpriseContext } from "./enterprise-context";
export type { EnterpriseContextValue, SwitchSplash } from "./enterprise-context";
export { CompanyRouteLoader } from "./CompanyRouteLoader";
export { CompanyLoadingSkeleton } from "./CompanyLoadingSkeleton";
export { SettingsGuard } from "./SettingsGuard";
export { useEnterpriseRole, roleFlags } from "./role";
export { pickReachableCompany } from "./pick-reachable-company";
export {
  getEnterpriseByUuid,
  getLastEnterprise,
  lastEnterpriseOf,
  listUserEnterprises,
  switchEnterprise,
  acceptUserInvite,
  getInviteDetails,
  acceptInviteByUuid,
} from "./companies-api";
export type { LastEnterprise, InviteAcceptance } from "./companies-api";
export { readSelectedEnterprise, storeSelectedEnterprise, clearSelectedEnterprise, SELECTED_ENTERPRISE_KEY } from "./selected-enterprise";
export { parseEnterprise } from "./types";
export type { Enterprise, EnterpriseRole } from "./types";
export { EnterpriseSwitchSplash } from "./EnterpriseSwitchSplash";
