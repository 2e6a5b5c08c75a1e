// The identity record the outside support chat reads: who is signed in, in
// which company and role, from where. It never carries a credential.

export interface SupportWidgetContext {
  name: string | null;
  email: string | null;
  profile_picture: string | null;
  enterprise: string | null;
  role: string | null;
  /** Spelled so by the chat service. */
  autenticated: boolean;
  source: "vorn";
  device: "desktop" | "web";
}

/** The current company as the chat is told of it. */
export interface SupportCompany {
  name: string;
  /** The user's role there, as the company record carries it. */
  role?: string | null;
}

export interface SupportContextInput {
  signedIn: boolean;
  user: { name?: string | null; email?: string | null; profile_picture?: string | null } | null;
  /** The role held by the user session: its name, or a record with `role_name`. */
  sessionRole: string | { role_name?: unknown } | null;
  company: SupportCompany | null;
  desktop: boolean;
}

const text = (value: unknown): string | null => (typeof value === "string" && value !== "" ? value : null);

function sessionRoleName(role: SupportContextInput["sessionRole"]): string | null {
  return typeof role === "string" ? text(role) : text(role?.role_name);
}

export function buildSupportWidgetContext({ signedIn, user, sessionRole, company, desktop }: SupportContextInput): SupportWidgetContext {
  const who = signedIn ? user : null;
  const where = signedIn ? company : null;
  return {
    name: text(who?.name),
    email: text(who?.email),
    profile_picture: text(who?.profile_picture),
    enterprise: text(where?.name),
    role: signedIn ? (text(where?.role) ?? sessionRoleName(sessionRole)) : null,
    autenticated: signedIn,
    source: "vorn",
    device: desktop ? "desktop" : "web",
  };
}
