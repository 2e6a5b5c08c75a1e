import { useQueryClient } from "@tanstack/react-query";
import { MoreHorizontal, Plus, Users } from "lucide-react";
import { useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { useAuth } from "../../auth";
import { Corfirm } from "../../core/components/Corfirm";
import { UserAvatar } from "../../core/components/UserAvatar";
import { WorkspaceTabs } from "../../core/components/WorkspaceTabs";
import { Badge, Button, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuSeparator, DropdownMenuTrigger } from "../../core/ui";
import { toast } from "../../core/ui/toast";
import { SettingsPageHero } from "../../core/components/SettingsPageHero";
import { useEnterpriseContext } from "../enterprise-context";
import { useEnterpriseRole } from "../role";
import { answerMessage } from "../settings/forbidden-toast";
import { InviteMembers } from "./InviteMembers";
import { arrangeMembers, classifyRemovalFailure, openInvitations, roleWord } from "./member-rules";
import {
  INVITATIONS_KEY,
  removeMember,
  resendInvitation,
  revokeInvitation,
  useEnterpriseMembers,
  useInactiveMembers,
  useInvitations,
  type EnterpriseInvitation,
  type EnterpriseMember,
} from "./members-api";
import { ROLE_ICON, roleLabel } from "./role-labels";
import { RoleDialog } from "./RoleDialog";
import { TransferDialog } from "./TransferDialog";
import { displayZone, parseWireTime } from "../../core/time";

type Tab = "active" | "invites" | "inactive";

/** The "Ações" menu at the end of a member's or an invitation's row. */
function RowActions({ children }: { children: ReactNode }) {
  const { t } = useTranslation();
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <Button type="button" variant="ghost" size="icon" aria-label={t("actions_text", "Ações")}>
          <MoreHorizontal className="size-4" />
        </Button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end">{children}</DropdownMenuContent>
    </DropdownMenu>
  );
}

function RolePill({ role }: { role: unknown }) {
  return (
    <Badge variant="outline" data-slot="role-pill">
      {roleLabel(roleWord(role))}
    </Badge>
  );
}

function formatDay(value: string | null | undefined, language: string): string {
  const date = parseWireTime(value);
  if (!date) return "—";
  return new Intl.DateTimeFormat(language, { day: "2-digit", month: "short", year: "numeric", timeZone: displayZone() }).format(date);
}

function formatShort(value: string | null | undefined): string {
  const match = /^(\d{4})-(\d{2})-(\d{2})/.exec(value ?? "");
  return match ? `${match[3]}/${match[2]}/${match[1]}` : "—";
}

interface Removal {
  member: EnterpriseMember;
  leaving: boolean;
}

/** The company's members, invitations and former members, with the owner's and managers' actions. */
export default function MembersPage() {
  const { t, i18n } = useTranslation();
  const navigate = useNavigate();
  const queryClient = useQueryClient();
  const { user } = useAuth();
  const { enterprise } = useEnterpriseContext();
  const companyId = enterprise?.id;
  const role = useEnterpriseRole(companyId === undefined ? undefined : String(companyId));
  const canManage = role.role !== undefined && !role.isMember;
  const members = useEnterpriseMembers(companyId);
  const invitations = useInvitations(companyId, canManage);
  const inactive = useInactiveMembers(companyId, canManage);
  const [tab, setTab] = useState<Tab>("active");
  const [inviting, setInviting] = useState(false);
  const [confirming, setConfirming] = useState<Removal | null>(null);
  const [removing, setRemoving] = useState(false);
  const [transferFrom, setTransferFrom] = useState<EnterpriseMember | null>(null);
  const [pendingRemoval, setPendingRemoval] = useState<Removal | null>(null);
  const [roleOf, setRoleOf] = useState<EnterpriseMember | null>(null);
  const [busyInvite, setBusyInvite] = useState<{ uuid: string; kind: "resend" | "revoke" } | null>(null);

  const list = arrangeMembers(members.data ?? []);
  const invites = openInvitations(invitations.data ?? []);
  const formers = inactive.data ?? [];
  const count = (word: string) => list.filter((member) => roleWord(member.user.role) === word).length;

  const runRemoval = async (removal: Removal) => {
    setRemoving(true);
    try {
      await removeMember(removal.member.user.id);
      toast.success(
        removal.leaving
          ? t("you_left_enterprise", "Você saiu da empresa com sucesso!")
          : t("member_removed_successfully", "Membro removido da empresa com sucesso!"),
      );
      setConfirming(null);
      setPendingRemoval(null);
      void queryClient.invalidateQueries({ queryKey: ["enterprise-members"] });
      void queryClient.invalidateQueries({ queryKey: ["enterprises"] });
      if (removal.leaving) void navigate("/");
    } catch (error) {
      const kind = classifyRemovalFailure(error);
      setConfirming(null);
      if (kind === "has-leads") {
        setPendingRemoval(removal);
        setTransferFrom(removal.member);
        toast.error(t("member_has_leads_error", "Este membro é responsável por alguns leads. Transfira-os antes de continuar."));
      } else if (kind === "owner") {
        setPendingRemoval(null);
        toast.error(t("owner_cannot_be_removed", "O proprietário da empresa não pode ser removido. É necessário indicar um outro proprietário antes."));
      } else {
        toast.error(t("error_removing_member", "Erro ao remover membro da empresa"));
      }
    } finally {
      setRemoving(false);
    }
  };

  const afterTransfer = () => {
    setTransferFrom(null);
    const pending = pendingRemoval;
    if (pending) void runRemoval(pending);
    else void members.refetch();
  };

  const inviteAction = async (invite: EnterpriseInvitation, kind: "resend" | "revoke") => {
    setBusyInvite({ uuid: invite.uuid, kind });
    try {
      if (kind === "resend") await resendInvitation(invite.uuid);
      else await revokeInvitation(invite.uuid);
      toast.success(kind === "resend" ? t("resend_success", "Convite reenviado com sucesso") : t("revoke_success", "Revogado com sucesso"));
      void queryClient.invalidateQueries({ queryKey: INVITATIONS_KEY });
    } catch (error) {
      toast.error(answerMessage(error) ?? (kind === "resend" ? t("resend_error", "Erro ao reenviar") : t("revoke_error", "Erro ao revogar")));
    } finally {
      setBusyInvite(null);
    }
  };

  const counters: [string, number][] = [
    ["Total", list.length],
    [t("owner_text", "Proprietário"), count("owner")],
    [t("manager_text", "Gerente"), count("manager")],
    [t("member_text", "Membro"), count("member")],
  ];

  const memberRow = (member: EnterpriseMember) => {
    const own = member.user.id === user?.id;
    const word = roleWord(member.user.role);
    const Icon = word ? ROLE_ICON[word] : null;
    const profile = () => void navigate(`/c/${enterprise?.uuid ?? ""}/member/${member.user.id}`);
    return (
      <li key={member.user.id} data-member-row={member.user.id} className="flex items-center gap-3 px-4 py-3 hover:bg-muted/50">
        <button type="button" onClick={profile} className="flex min-w-0 flex-1 items-center gap-3 text-left">
          <span className="relative">
            <UserAvatar user={member.user} size="md" disableTooltip />
            {Icon && (
              <span className="absolute -bottom-0.5 -right-0.5 flex size-4 items-center justify-center rounded-full border bg-white">
                <Icon className="size-2.5" />
              </span>
            )}
          </span>
          <span className="min-w-0">
            <span className="flex items-center gap-2 text-sm font-medium">
              {member.user.name || t("without_a_name", "Sem nome")}
              {own && <Badge variant="secondary">{t("you_text", "Você")}</Badge>}
            </span>
            <span className="block truncate text-xs text-muted-foreground">{member.user.email}</span>
          </span>
        </button>
        <RolePill role={member.user.role} />
        {canManage ? (
          <RowActions>
            {role.isOwner && !own && (
              <DropdownMenuItem disabled={removing} onSelect={() => setRoleOf(member)}>
                {t("define_role", "Definir cargo")}
              </DropdownMenuItem>
            )}
            <DropdownMenuItem disabled={removing} onSelect={() => setTransferFrom(member)}>
              {t("transfer_tasks", "Transferir tarefas")}
            </DropdownMenuItem>
            <DropdownMenuSeparator />
            <DropdownMenuItem variant="destructive" disabled={removing} onSelect={() => setConfirming({ member, leaving: own })}>
              {own ? t("leave_enterprise", "Sair da empresa") : t("remove_from_enterprise", "Remover da empresa")}
            </DropdownMenuItem>
          </RowActions>
        ) : (
          own && (
            <Button type="button" variant="outline" size="sm" disabled={removing} onClick={() => setConfirming({ member, leaving: true })}>
              {t("leave_enterprise", "Sair da empresa")}
            </Button>
          )
        )}
      </li>
    );
  };

  const inviteRow = (invite: EnterpriseInvitation) => {
    const environments = invite.environments ?? [];
    const busy = busyInvite?.uuid === invite.uuid ? busyInvite.kind : null;
    const status: Record<string, string> = {
      pending: t("pending_item", "Pendente"),
      expired: t("expired_text", "Expirado"),
      cancelled: t("cancelled_text", "Cancelado"),
      revoked: t("revoked_text", "Revogado"),
      accepted: t("accepted_text", "Aceito"),
    };
    return (
      <li key={invite.uuid} data-invite-row={invite.email} className="flex items-center gap-3 px-4 py-3">
        <div className="min-w-0 flex-1">
          <p className="truncate text-sm font-medium">{invite.email}</p>
          <p className="text-xs text-muted-foreground">
            {t("invited_by", "Convidado por")} {invite.sender_name ?? "—"} · {formatDay(invite.created_at, i18n.language)}
            {invite.status === "pending" && invite.expires_at && ` · ${t("expires_on", "Expira em {{date}}", { date: formatDay(invite.expires_at, i18n.language) })}`}
            {invite.status === "expired" && ` · ${t("expired_text", "Expirado")}`}
          </p>
          {environments.length > 0 && (
            <p className="text-xs text-muted-foreground">
              {environments.length === 1
                ? t("access_to_environment", "Acesso: {{environment}}", { environment: environments[0]?.name })
                : t("access_to_environments", "Acesso a {{count}} ambientes", { count: environments.length })}
            </p>
          )}
        </div>
        <Badge variant="secondary">{status[invite.status] ?? invite.status}</Badge>
        <RolePill role={invite.role} />
        {canManage && (
          <RowActions>
            {invite.can_resend !== false && (
              <DropdownMenuItem disabled={busy !== null} onSelect={() => void inviteAction(invite, "resend")}>
                {busy === "resend" ? t("sending_text", "Enviando...") : t("resend_invite", "Reenviar convite")}
              </DropdownMenuItem>
            )}
            <DropdownMenuItem variant="destructive" disabled={busy !== null} onSelect={() => void inviteAction(invite, "revoke")}>
              {busy === "revoke" ? t("deleting_text", "Deletando...") : t("revoke_invite", "Revogar convite")}
            </DropdownMenuItem>
          </RowActions>
        )}
      </li>
    );
  };

  const leaving = confirming?.leaving ?? false;
  return (
    <div>
      <SettingsPageHero
        title={t("team_members", "Membros do time")}
        action={
          canManage && (
            <Button type="button" size="sm" onClick={() => setInviting(true)}>
              <Plus className="size-4" />
              {t("new_text", "Novo")}
            </Button>
          )
        }
      />
      <div className="flex flex-col gap-5 px-6 pb-10">
        <section className="rounded-xl border bg-white p-5">
          <p className="text-xs font-semibold uppercase tracking-wide text-vorn">Membros</p>
          <h2 className="font-display text-lg font-semibold">Quem faz parte do seu time</h2>
          <p className="text-sm text-muted-foreground">Convide pessoas, defina papéis e gerencie quem tem acesso ao seu espaço.</p>
          <dl className="mt-4 grid grid-cols-2 gap-3 sm:grid-cols-4">
            {counters.map(([label, value]) => (
              <div key={label} className="rounded-lg bg-muted/60 px-3 py-2">
                <dt className="text-xs text-muted-foreground">{label}</dt>
                <dd className="font-display text-xl font-semibold">{value}</dd>
              </div>
            ))}
          </dl>
        </section>
        <WorkspaceTabs
          variant="pill"
          activeKey={tab}
          onSelect={(key) => setTab(key as Tab)}
          items={[
            { key: "active", label: t("active_text", "Ativos"), badge: list.length },
            ...(canManage
              ? [
                  { key: "invites", label: t("invites_text", "Convites"), badge: invites.length },
                  { key: "inactive", label: t("inactive_text", "Inativos"), badge: formers.length },
                ]
              : []),
          ]}
        />
        <div className="rounded-xl border bg-white">
          {tab === "active" &&
            (members.isLoading ? (
              <ul aria-busy="true">
                {Array.from({ length: 5 }, (_, index) => (
                  <li key={index} className="m-3 h-10 animate-pulse rounded-md bg-muted" />
                ))}
              </ul>
            ) : list.length === 0 ? (
              <div className="flex flex-col items-center gap-2 p-10 text-sm text-muted-foreground">
                <Users className="size-6" />
                {t("no_members_yet", "Sem membros ainda")}
                {canManage && (
                  <Button type="button" size="sm" onClick={() => setInviting(true)}>
                    {t("invite_member", "Convidar membro")}
                  </Button>
                )}
              </div>
            ) : (
              <ul className="divide-y">{list.map(memberRow)}</ul>
            ))}
          {tab === "invites" &&
            (invites.length === 0 ? (
              <p className="p-10 text-center text-sm text-muted-foreground">{t("no_pending_invites", "Nenhum convite pendente")}</p>
            ) : (
              <ul className="divide-y">{invites.map(inviteRow)}</ul>
            ))}
          {tab === "inactive" &&
            (formers.length === 0 ? (
              <p className="p-10 text-center text-sm text-muted-foreground">{t("no_inactive_members", "Nenhum membro inativo")}</p>
            ) : (
              <ul className="divide-y">
                {formers.map((former) => (
                  <li key={former.user.id} className="flex items-center gap-3 px-4 py-3 opacity-60">
                    <UserAvatar user={former.user} size="md" disableTooltip />
                    <div className="min-w-0 flex-1">
                      <p className="text-sm font-medium">{former.user.name || t("without_a_name", "Sem nome")}</p>
                      <p className="text-xs text-muted-foreground">
                        {former.user.email} · {t("removed_on", "Removido em")} {formatShort(former.removed_at)}
                      </p>
                    </div>
                    <RolePill role={former.user.role} />
                    <Badge variant="outline">{t("inactive_single", "Inativo")}</Badge>
                  </li>
                ))}
              </ul>
            ))}
        </div>
      </div>
      <InviteMembers open={inviting} onOpenChange={setInviting} />
      <Corfirm
        isOpen={confirming !== null}
        setIsOpen={(open) => !open && setConfirming(null)}
        onCancel={() => setConfirming(null)}
        onConfirm={() => confirming && runRemoval(confirming)}
        title={leaving ? t("confirm_leave_enterprise", "Deseja realmente sair desta empresa?") : t("confirm_remove_member", "Deseja realmente remover este membro da empresa?")}
        description={
          leaving
            ? t("confirm_leave_enterprise_description", "Você perderá o acesso aos ambientes e tarefas desta empresa.")
            : t("confirm_remove_member_description", "{{name}} perderá o acesso aos ambientes e tarefas desta empresa.", { name: confirming?.member.user.name ?? "" })
        }
        loadingButton={removing}
        confirmLabel={leaving ? t("leave_enterprise", "Sair da empresa") : t("remove_from_enterprise", "Remover da empresa")}
        confirmLoadingLabel={leaving ? t("leaving_enterprise", "Saindo da empresa...") : t("removing_from_enterprise", "Removendo da empresa...")}
      />
      <TransferDialog
        source={transferFrom}
        members={list}
        pending={pendingRemoval !== null}
        onClose={() => {
          setTransferFrom(null);
          setPendingRemoval(null);
        }}
        onTransferred={afterTransfer}
      />
      {companyId !== undefined && <RoleDialog member={roleOf} companyId={companyId} onClose={() => setRoleOf(null)} onSaved={() => void members.refetch()} />}
    </div>
  );
}
