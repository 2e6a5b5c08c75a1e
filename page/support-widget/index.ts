// The outside support chat: loaded by the root frame, told the session and,
// by the signed-in application, the current company.
/** The root frame's host of the chat, in a chunk of its own: loaded with the signed-in application's modules, it would be part of the sign-in page's start. */
export const loadSupportWidget = () => import("./SupportWidget");
export { reportSupportCompany } from "./model/support-company";
export { buildSupportWidgetContext, type SupportCompany, type SupportWidgetContext } from "./model/support-context";
