// Environments, folders and environment templates.
import type { Feature } from "../core/boot/feature";
import { environmentRoutes } from "./routes";

export const environmentsFeature: Feature = { name: "environments", routes: environmentRoutes };
