// The outside support chat: loaded by the root frame, told the session and,
// by the signed-in application, the current company.
export { SupportWidget } from "./SupportWidget";
export { reportSupportCompany } from "./model/support-company";
export { buildSupportWidgetContext, type SupportCompany, type SupportWidgetContext } from "./model/support-context";
