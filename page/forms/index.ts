// Forms, imports, exports, trash and automations.
import type { Feature } from "../core/boot/feature";
import { lazyNamed } from "../core/boot/lazy-named";
import { registerCompanyRoutePreload } from "../core/routes/route-preload";
import { formRoutes } from "./routes";
import { preloadTrash } from "./trash/trash-preload";

export const formsFeature: Feature = {
  name: "forms",
  routes: formRoutes,
  frameDialogs: {
    // finished and failed spreadsheet jobs are announced on every screen of the company
    "spreadsheet-jobs": lazyNamed(() => import("./spreadsheets/SpreadsheetJobListener"), "SpreadsheetJobListener"),
    // one export dialog for the exports page and the environment header
    "export-environment": lazyNamed(() => import("./exports/AdvancedExportDialog"), "AdvancedExportDialog"),
  },
  bind: () => registerCompanyRoutePreload("trash", preloadTrash),
};
