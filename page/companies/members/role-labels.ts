import { Crown, Shield, User, type LucideIcon } from "lucide-react";
import { i18n } from "../../core/translations/translations";
import type { EnterpriseRole } from "../types";

export const ROLE_ICON: Record<EnterpriseRole, LucideIcon> = { owner: Crown, manager: Shield, member: User };

export function roleLabel(role: EnterpriseRole | ""): string {
  if (role === "owner") return i18n.t("owner_text", "Proprietário");
  if (role === "manager") return i18n.t("manager_text", "Gerente");
  return i18n.t("member_text", "Membro");
}

/** What each role may do, shown when a role is chosen. */
export function rolePermissions(role: EnterpriseRole): string[] {
  const lines: Record<EnterpriseRole, [string, string][]> = {
    owner: [
      ["members_page_role_perm_owner_1", "Acesso total ao sistema"],
      ["members_page_role_perm_owner_2", "Gerenciar membros, cargos e permissões"],
      ["members_page_role_perm_owner_3", "Gerenciar ambientes, pastas e tarefas"],
    ],
    manager: [
      ["members_page_role_perm_manager_1", "Gerenciar ambientes, pastas e tarefas"],
      ["members_page_role_perm_manager_2", "Convidar e gerenciar membros"],
    ],
    member: [
      ["members_page_role_perm_member_1", "Acesso às tarefas e ambientes atribuídos"],
      ["members_page_role_perm_member_2", "Criar e editar suas próprias tarefas"],
      ["members_page_role_perm_member_3", "Sem gestão de membros ou configurações"],
    ],
  };
  return lines[role].map(([key, fallback]) => i18n.t(key, fallback));
}

export const ENVIRONMENT_LEVELS: [string, string, string][] = [
  ["view", "access_view", "Visualizar"],
  ["comment", "access_comment", "Comentar"],
  ["edit", "access_edit", "Pode editar o conteúdo"],
  ["complete_access", "access_full", "Pode editar"],
  ["owner", "access_owner", "Acesso completo"],
];
