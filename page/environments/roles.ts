export const ENVIRONMENT_ROLES = {
  OWNER: "owner",
  EDIT: "complete_access",
  EDIT_CONTENT: "edit",
  COMMENT: "comment",
  VIEW: "view",
} as const;

export type EnvironmentRole = (typeof ENVIRONMENT_ROLES)[keyof typeof ENVIRONMENT_ROLES];

const LEVELS: Record<EnvironmentRole, number> = { owner: 4, complete_access: 3, edit: 2, comment: 1, view: 0 };

const warned = new Set<string>();

/** The level of a role word; an unknown word counts as viewing and is reported once. */
export function roleLevel(role: unknown): number {
  if (typeof role !== "string") return 0;
  const word = role.trim().toLowerCase();
  if (word in LEVELS) return LEVELS[word as EnvironmentRole];
  if (!warned.has(role)) {
    warned.add(role);
    console.warn(
      `[useEnvironmentPermission] non-canonical role_environment "${role}" — treating as VIEW. Expected one of: owner, complete_access, edit, comment, view.`,
    );
  }
  return 0;
}

export function hasMinRole(role: unknown, minimum: EnvironmentRole): boolean {
  return roleLevel(role) >= LEVELS[minimum];
}
