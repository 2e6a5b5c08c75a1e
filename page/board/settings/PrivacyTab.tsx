// Who sees what: members see only the items they may view (from role
// "edit"), public or private environment (managers), the member list, and
// for a private environment the removal of everybody else.
import { useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useEnterpriseContext, useEnterpriseMembers } from "../../companies";
import { Corfirm } from "../../core/components";
import { Button, Select, SelectContent, SelectItem, SelectTrigger, SelectValue, Switch, toast } from "../../core/ui";
import {
  isOnlyMember,
  memberListProps,
  MemberListConfirms,
  PublicAccessNotice,
  removeOtherEnvironmentMembers,
  setEnvironmentVisibility,
  ShareDialog,
  useEnvironmentContext,
  useEnvironmentPermission,
  useEnvironmentShare,
  type Environment,
} from "../../environments";

type Permission = "public" | "private";

const PERMISSIONS = [
  {
    value: "public",
    key: "public_text",
    label: "Público",
    descriptionKey: "public_environment_description",
    description: "Qualquer pessoa da empresa pode ver o ambiente mas precisam ser adicionados para participar",
  },
  {
    value: "private",
    key: "private_text",
    label: "Privado",
    descriptionKey: "private_environment_description",
    description: "Somente membros adicionados ao ambiente podem ver e participar",
  },
] as const satisfies ReadonlyArray<{ value: Permission; key: string; label: string; descriptionKey: string; description: string }>;
const permissionOf = (environment: Environment): Permission => (environment.permission === "private" ? "private" : "public");

export function PrivacyTab({ environment }: { environment: Environment }) {
  const { t } = useTranslation();
  const tr = (key: string, fallback: string) => t(key, { defaultValue: fallback });
  const client = useQueryClient();
  const { enterprise } = useEnterpriseContext();
  const { setEnvironment } = useEnvironmentContext();
  const { canManageEnvironment, hasMinPermission } = useEnvironmentPermission();
  const share = useEnvironmentShare(environment);
  const companyMembers = useEnterpriseMembers(enterprise?.id);
  // The switch shows the saved value except while its own change is on the way.
  const [saving, setSaving] = useState<boolean | null>(null);
  const [clearing, setClearing] = useState(false);
  const onlyMember = saving ?? isOnlyMember(environment);
  const permission = permissionOf(environment);
  const chosen = PERMISSIONS.find((p) => p.value === permission)!;

  const refreshShared = () =>
    Promise.all([
      client.invalidateQueries({ queryKey: ["environment-board", environment.id] }),
      client.invalidateQueries({ queryKey: ["cards-per-day"] }),
      client.invalidateQueries({ queryKey: ["environments", enterprise?.id] }),
      client.invalidateQueries({ queryKey: ["sharing"] }),
    ]);

  const switchOnlyMember = async (next: boolean) => {
    setSaving(next);
    try {
      const answer = await setEnvironmentVisibility({ permission, environment_id: environment.id, only_member: next ? 1 : 0 });
      const adopted = answer.only_member !== undefined ? answer.only_member : next ? 1 : 0;
      setEnvironment((env) => (env && env.id === environment.id ? { ...env, only_member: adopted } : env));
      toast.success(tr("permissions_updated_successfully", "Permissões atualizadas com sucesso"));
      void refreshShared();
    } catch {
      toast.error(tr("error_updating_permissions", "Erro ao atualizar permissões"));
    } finally {
      setSaving(null);
    }
  };

  const choosePermission = async (next: Permission) => {
    if (next === permission) return;
    try {
      await setEnvironmentVisibility({ permission: next, environment_id: environment.id, only_member: isOnlyMember(environment) ? 1 : 0 });
      setEnvironment((env) => (env && env.id === environment.id ? { ...env, permission: next } : env));
      toast.success(tr("permissions_updated_successfully", "Permissões atualizadas com sucesso"));
      void client.invalidateQueries({ queryKey: ["environment-members", String(environment.id)] });
      void refreshShared();
    } catch {
      toast.error(tr("an_unexpected_error_occurred", "Ocorreu um erro inesperado"));
    }
  };

  const removeEverybodyElse = async () => {
    try {
      await removeOtherEnvironmentMembers(environment.id);
      toast.success(tr("user_removed_successfully", "Usuário removido com sucesso!"));
    } catch {
      toast.error(tr("an_unexpected_error_occurred", "Ocorreu um erro inesperado"));
    } finally {
      setClearing(false);
      void client.invalidateQueries({ queryKey: ["environment-members", String(environment.id)] });
    }
  };

  return (
    <section className="flex flex-col gap-4">
      <h3 className="text-sm font-semibold">{tr("privacy_and_permissions", "Privacidade e permissões")}</h3>
      <div className="flex flex-col gap-2 rounded-lg border border-gray-200 p-3">
        <p className="text-sm font-medium">{tr("permissios_text", "Permissões")}</p>
        <label className="flex items-center justify-between gap-3 text-sm">
          {t("Members can only see the items they have viewing permission for.", { defaultValue: "Os membros podem ver apenas os itens para os quais têm permissão." })}
          <Switch checked={onlyMember} disabled={!hasMinPermission("edit") || saving !== null} onCheckedChange={(on) => void switchOnlyMember(on)} />
        </label>
      </div>
      <div className="flex flex-col gap-2">
        <Select value={permission} onValueChange={(v) => void choosePermission(v as Permission)} disabled={!canManageEnvironment}>
          <SelectTrigger aria-label={tr("environmental_privacy", "Privacidade do ambiente")}>
            <SelectValue placeholder={tr("environmental_privacy", "Privacidade do ambiente")} />
          </SelectTrigger>
          <SelectContent>
            {PERMISSIONS.map((choice) => (
              <SelectItem key={choice.value} value={choice.value} title={tr(choice.descriptionKey, choice.description)}>
                {tr(choice.key, choice.label)}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
        <p className="text-xs text-gray-500">{tr(chosen.descriptionKey, chosen.description)}</p>
        {permission === "private" ? (
          <p className="text-sm text-gray-600">{tr("private_environment_note", "Privado — só as pessoas adicionadas abaixo têm acesso a este ambiente.")}</p>
        ) : (
          <PublicAccessNotice memberCount={companyMembers.data?.length} />
        )}
      </div>
      <h4 className="text-sm font-semibold">{tr("list_of_members", "Lista de membros")}</h4>
      <ShareDialog title={tr("list_of_members", "Lista de membros")} {...memberListProps(share)} canManage={canManageEnvironment} />
      {canManageEnvironment && permission === "private" && (
        <Button variant="outline" className="self-start text-red-600" disabled={share.members.length === 0} onClick={() => setClearing(true)}>
          {tr("delete_all_members_of_environment", "Excluir todos os membros do ambiente")}
        </Button>
      )}
      <Corfirm
        isOpen={clearing}
        setIsOpen={setClearing}
        onCancel={() => setClearing(false)}
        onConfirm={removeEverybodyElse}
        title={tr("delete_members_of_environment", "Tem certeza que deseja remover todos os membros do ambiente?")}
        description={tr("delete_members_of_environment_desc", "Esta ação removerá todos os membros deste ambiente, exceto você.")}
      />
      <MemberListConfirms share={share} />
    </section>
  );
}
