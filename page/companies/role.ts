import { useQuery } from "@tanstack/react-query";
import { getStoredToken, sameSessionAs, setSessionItem } from "../core/api";
import { fetchCompanyRole, type AuthRole } from "../auth";

function roleName(role: AuthRole | null | undefined): string {
  if (typeof role === "string") return role.toLowerCase();
  if (role && typeof role.role_name === "string") return role.role_name.toLowerCase();
  return "";
}

const OWNER = new Set(["admin", "owner", "proprietário", "proprietario"]);
const MANAGER = new Set(["manager", "gerente"]);
const MEMBER = new Set(["member", "membro", "member_alt"]);

export function roleFlags(role: AuthRole | null | undefined) {
  const name = roleName(role);
  const isOwner = OWNER.has(name);
  return { isOwner, isAdmin: isOwner, isManager: MANAGER.has(name), isMember: MEMBER.has(name) };
}

/** The query key of the user's role in a company. */
export function roleQueryKey(companyId: string | number): readonly [string, string] {
  return ["role", String(companyId).trim()];
}

/** The user's role in a company (by its numeric id), mirrored into the tab's session storage. */
export function useEnterpriseRole(enterpriseId: string | undefined) {
  const id = (enterpriseId ?? "").trim();
  const query = useQuery({
    queryKey: roleQueryKey(id),
    queryFn: async () => {
      const asked = getStoredToken();
      const role = await fetchCompanyRole(id);
      if (sameSessionAs(asked)) setSessionItem("role", JSON.stringify(role));
      return role;
    },
    enabled: /^\d+$/.test(id),
    staleTime: Infinity,
    refetchOnWindowFocus: false,
    refetchInterval: false,
  });
  return { ...query, role: query.data, ...roleFlags(query.data) };
}
