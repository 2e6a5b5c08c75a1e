import { lazyPage } from "../core/routes/lazy-page";

/** The company area's frame, loaded with the first company address. */
export const sidebarLayout = lazyPage(() => import("./SidebarLayout"));
