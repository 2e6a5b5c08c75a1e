// Forms, imports, exports, trash and automations.
import type { Feature } from "../core/boot/feature";
import { formRoutes } from "./routes";

export const formsFeature: Feature = { name: "forms", routes: formRoutes };
