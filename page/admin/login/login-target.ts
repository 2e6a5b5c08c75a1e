const DEFAULT_TARGET = "/admin/releases";

/** Where a sign-in leads: the back-office address that sent the visitor here, else the releases. */
export function loginTarget(state: unknown): string {
  const from = state && typeof state === "object" ? (state as { from?: unknown }).from : undefined;
  return typeof from === "string" && (from === "/admin" || from.startsWith("/admin/") || from.startsWith("/admin?")) ? from : DEFAULT_TARGET;
}
