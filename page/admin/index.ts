// The staff area and the help page.
import type { Feature } from "../core/boot/feature";
import { adminRoutes } from "./routes";

export { useSupportWidget } from "./support-widget/use-support-widget";
export type { SupportWidgetContext } from "./support-widget/support-widget-context";

export const adminFeature: Feature = { name: "admin", routes: adminRoutes };
