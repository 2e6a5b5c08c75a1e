// Connections between companies.
import type { Feature } from "../core/boot/feature";
import { connectionRoutes } from "./routes";

export const connectionsFeature: Feature = { name: "connections", routes: connectionRoutes };
