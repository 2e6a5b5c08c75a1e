export { adminApiClient, createAdminApiClient, type AdminApiClient } from "./admin-api-client";
export { AdminAuthProvider } from "./AdminAuthProvider";
export { useAdminAuth, type AdminAuthContextValue } from "./admin-auth-context";
export type { AdminUser, AdminCredentials, AdminLoginError } from "./admin-auth-api";
export { ADMIN_KEY_ROOT } from "./admin-cache";
