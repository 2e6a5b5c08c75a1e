import type { FeatureRoutes } from "../routes/route-areas";
import type { ProviderEntry } from "./provider-slots";

/** What a feature folder adds to the application, exported from its index.ts. */
export interface Feature {
  name: string;
  routes?: FeatureRoutes;
  providers?: readonly ProviderEntry[];
}
