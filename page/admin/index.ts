// The staff area and the help page.
import type { Feature } from "../core/boot/feature";
import { adminRoutes } from "./routes";
import { AdminAuthProvider } from "./session/AdminAuthProvider";
export { AdminAuthContext, useAdminAuth, type AdminAuthContextValue } from "./session/admin-auth-context";

export const adminFeature: Feature = { name: "admin", routes: adminRoutes, providers: [{ slot: "admin-auth", provider: AdminAuthProvider }] };
