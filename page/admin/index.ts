// The staff area and the help page.
import type { Feature } from "../core/boot/feature";
import { adminRoutes } from "./routes";

export const adminFeature: Feature = { name: "admin", routes: adminRoutes };
