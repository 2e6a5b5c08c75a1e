/** The rights ladder inside an environment, lowest first. */
export const ENVIRONMENT_ROLES = ["view", "comment", "edit", "complete_access", "owner"] as const;
export type EnvironmentRole = (typeof ENVIRONMENT_ROLES)[number];
export const ENVIRONMENT_ROLE_RANK = Object.fromEntries(ENVIRONMENT_ROLES.map((r, i) => [r, i])) as Record<EnvironmentRole, number>;
