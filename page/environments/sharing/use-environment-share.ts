// The environment's share panel: its lists and the writes behind it.
import { dispatchWindowEvent } from "../../core/events";
import { useCallback, useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useAuth } from "../../auth";
import { useEnterpriseContext } from "../../companies";
import { toast } from "../../core/ui";
import { isOnlyMember, type Environment } from "../environment";
import { useEnvironmentContext } from "../environment-context";
import { invalidateFolderTrees } from "../operations/folder-tree";
import { hasMinRole } from "../roles";
import {
  addUserToEnvironment,
  companyPeopleKey,
  environmentMembersKey,
  environmentMembersQuery,
  getCompanyPeople,
  removeEnvironmentMember,
  setEnvironmentVisibility,
  updateUserEnvironmentPermission,
  type EnvironmentMember,
} from "./members-api";
import { shareLists, type RoleOption } from "./share-entries";

export const ENVIRONMENT_ROLE_KEYS = ["owner", "complete_access", "edit", "comment", "view"] as const;
const ROLE_TEXTS: Record<(typeof ENVIRONMENT_ROLE_KEYS)[number], [string, string]> = {
  owner: ["Acesso completo", "Acesso completo a todos os recursos do ambiente"],
  complete_access: ["Pode editar", "Pode criar, editar e excluir todos os recursos do ambiente, incluindo colunas e estrutura do pipeline"],
  edit: ["Pode editar o conteúdo", "Pode editar o conteúdo, mas não pode editar colunas nem a estrutura do pipeline"],
  comment: ["Comentar", "Pode comentar nos itens do ambiente"],
  view: ["Visualizar", "Pode visualizar todos os itens do ambiente"],
};

const messageOf = (error: unknown, fallback: string) => (error instanceof Error && error.message ? error.message : fallback);

export function useEnvironmentShare(environment: Environment) {
  const { t } = useTranslation();
  const client = useQueryClient();
  const { user } = useAuth();
  const { enterprise } = useEnterpriseContext();
  const current = useEnvironmentContext();
  const companyId = enterprise?.id;
  const key = environmentMembersKey(environment.id);
  const rows = useQuery({ ...environmentMembersQuery(environment.id), staleTime: 2 * 60_000 });
  const people = useQuery({ queryKey: companyPeopleKey(companyId), queryFn: () => getCompanyPeople(companyId!), staleTime: 5 * 60_000, enabled: companyId !== undefined });
  const [visibility, setVisibilityState] = useState<"public" | "private">(environment.permission === "private" ? "private" : "public");
  const lists = useMemo(() => shareLists(rows.data ?? [], people.data ?? [], visibility, user?.id), [rows.data, people.data, visibility, user?.id]);
  const canManageEnvironment = lists.ownRole === "owner" || hasMinRole(environment.role_environment, "owner");
  const canPromoteToOwner = canManageEnvironment;
  const permissionOptions: RoleOption[] = ENVIRONMENT_ROLE_KEYS.filter((r) => r !== "owner" || canPromoteToOwner).map((value) => ({
    value,
    label: t(`environment.permission.${value}.title`, ROLE_TEXTS[value][0]),
    description: t(`environment.permission.${value}.description`, ROLE_TEXTS[value][1]),
  }));

  const [pendingSelfDemote, setPendingSelfDemote] = useState<{ userId: number; role: string } | null>(null);
  const [pendingLeave, setPendingLeave] = useState(false);
  const failed = useCallback((error: unknown) => toast.error(messageOf(error, t("share_dialog.error", "Algo deu errado"))), [t]);

  const settled = useCallback(() => {
    void client.invalidateQueries({ queryKey: ["environment-members", String(environment.id)] });
    void client.invalidateQueries({ queryKey: ["enterprise-members"] });
    void client.refetchQueries({ queryKey: ["environments"] });
    void invalidateFolderTrees(client, companyId);
    dispatchWindowEvent("vorn:environment-permission-updated", { id: environment.id });
  }, [client, environment.id, companyId]);

  const companyUser = (userId: number) => (people.data ?? []).find((p) => p.id === userId);
  const patchRows = (change: (rows: EnvironmentMember[]) => EnvironmentMember[]) => client.setQueryData<EnvironmentMember[]>(key, (old) => change(old ?? []));

  /** Adds one person; several run at once, so a failure takes back only that person's provisional row. */
  const handleInvite = async (userId: number, role: string | undefined, bulk = false): Promise<boolean> => {
    const permission = role ?? "view";
    const person = companyUser(userId);
    if (person) patchRows((old) => [...old.filter((r) => r.user.id !== userId), { id: -userId, role_environment: permission, user: person }]);
    try {
      const message = await addUserToEnvironment({ environment_id: environment.id, user_id: userId, permission });
      if (!bulk && message) toast.success(message);
      settled();
      return true;
    } catch (error) {
      patchRows((old) => old.filter((r) => r.id !== -userId));
      failed(error);
      return false;
    }
  };

  const doChangeRole = async (userId: number, role: string): Promise<void> => {
    const before = client.getQueryData<EnvironmentMember[]>(key);
    const listed = (before ?? []).find((r) => r.user.id === userId && !r.implicit);
    const person = listed?.user ?? companyUser(userId);
    patchRows((old) =>
      listed ? old.map((r) => (r.user.id === userId ? { ...r, role_environment: role } : r)) : person ? [...old.filter((r) => r.user.id !== userId), { id: -userId, role_environment: role, user: person }] : old,
    );
    try {
      const body = { environment_id: environment.id, user_id: userId, permission: role };
      const message = listed ? await updateUserEnvironmentPermission(body) : await addUserToEnvironment(body);
      if (message) toast.success(message);
      settled();
    } catch (error) {
      client.setQueryData(key, before);
      failed(error);
    }
  };

  const handleChangeRole = (userId: number, role: string) => {
    // Lowering one's own "owner" is asked first.
    if (userId === user?.id && lists.ownRole === "owner" && role !== "owner") {
      setPendingSelfDemote({ userId, role });
      return;
    }
    void doChangeRole(userId, role);
  };

  const doRemove = async (userId: number): Promise<void> => {
    const before = client.getQueryData<EnvironmentMember[]>(key);
    const name = before?.find((r) => r.user.id === userId)?.user.name;
    patchRows((old) => old.filter((r) => r.user.id !== userId));
    try {
      await removeEnvironmentMember({ user_id: userId, environment_id: environment.id });
      toast.success(name ? `${name} removido do ambiente` : "Removido do ambiente");
      void client.invalidateQueries({ queryKey: ["environment-members", String(environment.id)] });
      void client.invalidateQueries({ queryKey: ["enterprise-members"] });
      for (const family of ["pipeline-cards-by-column", "environment-board", "cardDataV2", "pipelines-cards"]) void client.refetchQueries({ queryKey: [family], type: "active" });
    } catch (error) {
      client.setQueryData(key, before);
      failed(error);
    }
  };

  const handleRemove = (userId: number) => {
    if (userId === user?.id) {
      setPendingLeave(true);
      return;
    }
    void doRemove(userId);
  };

  const confirmLeave = async () => {
    if (user) await doRemove(user.id);
    setPendingLeave(false);
  };

  const isCurrent = current.environment?.id === environment.id;
  const setVisibility = async (next: "public" | "private") => {
    if (next === visibility) return;
    const old = visibility;
    setVisibilityState(next);
    if (isCurrent) current.setEnvironment((env) => (env ? { ...env, permission: next } : env));
    try {
      await setEnvironmentVisibility({ permission: next, environment_id: environment.id, only_member: isOnlyMember(environment) ? 1 : 0 });
      void client.invalidateQueries({ queryKey: ["environments", companyId] });
      void client.invalidateQueries({ queryKey: ["sharing"] });
      void client.invalidateQueries({ queryKey: ["environment-members", String(environment.id)] });
      void invalidateFolderTrees(client, companyId);
      if (isCurrent) void current.refreshEnvironment();
    } catch (error) {
      setVisibilityState(old);
      if (isCurrent) current.setEnvironment((env) => (env ? { ...env, permission: old } : env));
      console.error("Failed to change the visibility:", error);
      toast.error(t("share_dialog.error", "Algo deu errado"));
    }
  };

  return {
    members: lists.members,
    membersLoading: rows.isLoading,
    candidates: lists.candidates,
    candidatesLoading: people.isLoading,
    permissionOptions,
    canManageEnvironment,
    canPromoteToOwner,
    handleInvite,
    handleChangeRole,
    doChangeRole,
    handleRemove,
    doRemove,
    pendingSelfDemote,
    setPendingSelfDemote,
    pendingLeave,
    setPendingLeave,
    confirmLeave,
    isSoleOwnerLeaving: lists.isSoleOwnerLeaving,
    visibility,
    setVisibility,
  };
}
