import type { Feature } from "../core/boot/feature";
import * as featureModules from "./features";

export const features: readonly Feature[] = Object.values(featureModules);
