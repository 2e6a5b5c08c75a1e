// Forms, imports, exports, trash and automations.
import type { Feature } from "../core/boot/feature";
import { registerCompanyRoutePreload } from "../core/routes/route-preload";
import { formRoutes } from "./routes";
import { preloadTrash } from "./trash/trash-preload";

export const formsFeature: Feature = { name: "forms", routes: formRoutes, bind: () => registerCompanyRoutePreload("trash", preloadTrash) };
