import type { EnterpriseRole } from "../types";
import { failureOf } from "../settings/forbidden-toast";
import type { EnterpriseInvitation, EnterpriseMember } from "./members-api";

export const ROLES: EnterpriseRole[] = ["owner", "manager", "member"];

const RANK: Record<string, number> = { owner: 0, manager: 1, member: 2 };

/** The role word of a member record, folded to one of the three (aliases included), else "". */
export function roleWord(role: unknown): EnterpriseRole | "" {
  const name = (typeof role === "string" ? role : role && typeof role === "object" ? (role as { role_name?: unknown }).role_name : "") ?? "";
  const word = typeof name === "string" ? name.toLowerCase() : "";
  if (["owner", "admin", "proprietário", "proprietario"].includes(word)) return "owner";
  if (["manager", "gerente"].includes(word)) return "manager";
  if (["member", "membro", "member_alt"].includes(word)) return "member";
  return "";
}

export const roleRank = (role: unknown) => RANK[roleWord(role)] ?? 99;

/** The first entry per user id, then by role rank (stable). */
export function arrangeMembers(members: EnterpriseMember[]): EnterpriseMember[] {
  const seen = new Set<number>();
  const unique = members.filter((member) => {
    if (seen.has(member.user.id)) return false;
    seen.add(member.user.id);
    return true;
  });
  return unique.map((member, index) => ({ member, index })).sort((a, b) => roleRank(a.member.user.role) - roleRank(b.member.user.role) || a.index - b.index).map(({ member }) => member);
}

/** The invitations the page follows: pending and expired ones. */
export const openInvitations = (invites: EnterpriseInvitation[]) => invites.filter((invite) => invite.status === "pending" || invite.status === "expired");

/** The roles an inviter may offer: their own and those below it. */
export function offerableRoles(inviterRole: unknown): EnterpriseRole[] {
  const rank = roleRank(inviterRole);
  return ROLES.filter((role) => (RANK[role] ?? 99) >= rank);
}

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
export const isInvitableEmail = (email: string) => EMAIL.test(email.trim());

const LEADS_TEXT = "Este membro é responsável por alguns leads. É necessário realizar a transferência desses leads.";

/** The text of a failed removal: the answer when it is a text, else its `message`, else its `error`, else the error's message. */
function removalText(error: unknown): string {
  const { answer, message } = failureOf(error);
  if (typeof answer === "string") return answer;
  const record = (answer ?? {}) as Record<string, unknown>;
  for (const value of [record.message, record.error, message]) if (typeof value === "string" && value) return value;
  return "";
}

export type RemovalFailure = "has-leads" | "owner" | "other";

/** What a refused removal or leave means for the page. */
export function classifyRemovalFailure(error: unknown): RemovalFailure {
  const text = removalText(error);
  const lower = text.toLowerCase();
  if (text === LEADS_TEXT || lower.includes("responsável por alguns leads")) return "has-leads";
  if (failureOf(error).status === 403 && (lower.includes("propriet") || lower.includes("owner"))) return "owner";
  return "other";
}
