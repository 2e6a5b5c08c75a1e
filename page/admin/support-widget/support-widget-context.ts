import type { AuthRole, User } from "../../auth";
import type { Enterprise } from "../../companies";

/** The identity record the outside support chat reads; it carries no credential. */
export interface SupportWidgetContext {
  name: string | null;
  email: string | null;
  profile_picture: string | null;
  enterprise: string | null;
  role: string | null;
  /** Spelled so: the outside service reads this key. */
  autenticated: boolean;
  source: "vorn";
  device: "desktop" | "web";
}

export interface SupportWidgetInputs {
  user: Pick<User, "name" | "email" | "profile_picture"> | null;
  sessionRole: AuthRole | null;
  isAuthenticated: boolean;
  enterprise: Pick<Enterprise, "name" | "role"> | null;
  desktop: boolean;
}

const text = (value: unknown): string | null => (typeof value === "string" && value !== "" ? value : null);

function sessionRoleName(role: AuthRole | null): string | null {
  if (role === null || typeof role === "string") return text(role);
  return text(role.name) ?? text(role.role_name);
}

export function buildSupportWidgetContext({ user, sessionRole, isAuthenticated, enterprise, desktop }: SupportWidgetInputs): SupportWidgetContext {
  const signedIn = isAuthenticated && user !== null;
  const company = signedIn ? enterprise : null;
  return {
    name: signedIn ? text(user.name) : null,
    email: signedIn ? text(user.email) : null,
    profile_picture: signedIn ? text(user.profile_picture) : null,
    enterprise: text(company?.name),
    role: signedIn ? (text(company?.role) ?? sessionRoleName(sessionRole)) : null,
    autenticated: signedIn,
    source: "vorn",
    device: desktop ? "desktop" : "web",
  };
}
