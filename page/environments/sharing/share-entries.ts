// What the share panel lists: members as entries, the people who may still be
// added, and the text matching of its search.
import type { EnvironmentMember, MemberUser } from "./members-api";

export interface ShareUser {
  id: number;
  name: string;
  email: string;
  avatarUrl: string | null;
  color: string | null;
  letter: string;
}

export interface ShareEntry {
  user: ShareUser;
  role: string;
  isSelf: boolean;
  isExternal?: boolean;
  /** In through the environment being public, with no membership of their own. */
  isImplicit: boolean;
  status?: string;
  originEnterprise?: { name: string; logo?: string | null };
}

export interface RoleOption {
  value: string;
  label: string;
  description: string;
}

/** Decomposed, without combining accents, lower-cased: "João" matches "joao". */
export const foldText = (text: string) => text.normalize("NFD").replace(/\p{M}/gu, "").toLowerCase();

export const matchesQuery = (query: string, ...texts: (string | null | undefined)[]) => {
  const q = foldText(query.trim());
  return q === "" || texts.some((t) => t && foldText(t).includes(q));
};

const ROLE_ORDER: Record<string, number> = { owner: 0, complete_access: 1, edit: 2, comment: 3, view: 4 };
const collator = new Intl.Collator("pt-BR", { sensitivity: "base" });

export function byMemberOrder(a: ShareEntry, b: ShareEntry): number {
  return (ROLE_ORDER[a.role] ?? 99) - (ROLE_ORDER[b.role] ?? 99) || collator.compare(a.user.name, b.user.name);
}

export function shareUser(user: MemberUser): ShareUser {
  const name = user.name?.trim() || user.email?.trim() || "—";
  return {
    id: user.id,
    name,
    email: user.email ?? "",
    avatarUrl: user.profile_photo_path ?? null,
    color: user.color ?? null,
    letter: name.charAt(0).toUpperCase(),
  };
}

export interface ShareLists {
  members: ShareEntry[];
  candidates: ShareUser[];
  ownRole: string | null;
  isSoleOwnerLeaving: boolean;
}

/** The panel's lists for an environment of the given visibility. */
export function shareLists(rows: EnvironmentMember[], company: MemberUser[], visibility: "public" | "private", selfId: number | undefined): ShareLists {
  const real = rows.filter((r) => !r.implicit);
  const members: ShareEntry[] = real.map((r) => ({ user: shareUser(r.user), role: r.role_environment || "view", isSelf: r.user.id === selfId, isImplicit: false }));
  const listed = new Set(members.map((m) => m.user.id));
  if (visibility === "public") {
    for (const person of company) {
      if (listed.has(person.id)) continue;
      listed.add(person.id);
      members.push({ user: shareUser(person), role: "edit", isSelf: person.id === selfId, isImplicit: true });
    }
  }
  members.sort(byMemberOrder);
  const ownRole = real.find((r) => r.user.id === selfId)?.role_environment ?? null;
  return {
    members,
    candidates: company.filter((p) => !listed.has(p.id)).map(shareUser),
    ownRole,
    isSoleOwnerLeaving: ownRole === "owner" && real.filter((r) => r.role_environment === "owner").length <= 1,
  };
}
