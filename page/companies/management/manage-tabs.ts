export type ManageTab = "todos" | "ativos" | "convites" | "excluidos";

const TABS: readonly ManageTab[] = ["todos", "ativos", "convites", "excluidos"];

/** `?tab=` of the management page; anything unknown is the overview. */
export function manageTabOf(value: string | null): ManageTab {
  return TABS.find((tab) => tab === value) ?? "todos";
}

/** Roles that only work in a company, without managing its team. */
const MEMBER_ROLES = new Set(["member", "membro", "member_alt"]);

export function canManageTeam(role: unknown): boolean {
  const name = typeof role === "string" ? role : typeof role === "object" && role !== null ? (role as { role_name?: unknown }).role_name : undefined;
  return typeof name === "string" && name !== "" && !MEMBER_ROLES.has(name.toLowerCase());
}
