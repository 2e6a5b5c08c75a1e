import { Building2, Inbox, LayoutGrid, Loader2, Plus, Trash2 } from "lucide-react";
import { useQueryClient } from "@tanstack/react-query";
import { useRef, useState, type ReactNode } from "react";
import { useNavigate, useSearchParams } from "react-router";
import { useAuth } from "../../auth";
import { useDebounce } from "../../core/hooks";
import { useTranslation } from "../../core/translations";
import { AlertDialog, AlertDialogAction, AlertDialogCancel, AlertDialogContent, AlertDialogDescription, AlertDialogFooter, AlertDialogHeader, AlertDialogTitle, Badge, Button, ConfirmAlert, Skeleton, toast } from "../../core/ui";
import { useEnterpriseContext } from "../enterprise-context";
import type { Enterprise } from "../types";
import { CompanyCard, StateBadge } from "./CompanyCard";
import { parseConnectionInvite, type ConnectionInvite } from "./connection-invite";
import { connectionInviteActions } from "./connection-invite-actions";
import { ConnectionInviteCard } from "./ConnectionInviteCard";
import { describeFailure } from "./failure-log";
import {
  ALL_ENTERPRISES_INFINITE_KEY,
  useAllEnterprisesInfinite,
  useCreateEnterprise,
  useInvitationAnswer,
  type CompanyList,
  type JoinInvitation,
  type ManagedCompanies,
  type ManageFilters,
} from "./manage-api";
import { canManageTeam, manageTabOf, type ManageTab } from "./manage-tabs";
import { SectionSearch } from "./SectionSearch";

type SearchKey = keyof ManageFilters;

/** Every loaded page's items of one list, and whether that list has a later page. */
function merged<T>(pages: ManagedCompanies[] | undefined, pick: (page: ManagedCompanies) => CompanyList<T>) {
  const lists = (pages ?? []).map(pick);
  const last = lists.at(-1);
  return { items: lists.flatMap((list) => list.items), size: lists[0]?.size ?? 0, more: !!last?.page && last.page.current < last.page.last };
}

function Section({
  title,
  count,
  search,
  children,
}: {
  title: string;
  count?: number;
  search?: ReactNode;
  children: ReactNode;
}) {
  return (
    <section className="flex flex-col gap-3" aria-label={title}>
      <div className="flex min-h-10 items-center gap-2">
        <h2 className="font-medium text-foreground">{title}</h2>
        {count !== undefined && <Badge variant="secondary">{count}</Badge>}
        <div className="ml-auto">{search}</div>
      </div>
      {children}
    </section>
  );
}

const GRID = "grid grid-cols-[repeat(auto-fill,minmax(240px,1fr))] gap-3";

export default function ManageEnterprisesPage() {
  const { t } = useTranslation();
  const [params] = useSearchParams();
  const tab = manageTabOf(params.get("tab"));
  const navigate = useNavigate();
  const { user } = useAuth();
  const { handleEnterpriseChange } = useEnterpriseContext();

  const [typed, setTyped] = useState<ManageFilters>({ search_active: "", search_pending: "", search_restore: "", search_invites: "", search_connections: "" });
  const filters = useDebounce(typed, 400);
  const query = useAllEnterprisesInfinite(filters);
  const refetching = query.isFetching && !query.isFetchingNextPage;
  const pages = query.data?.pages;

  const active = merged(pages, (p) => p.enterprises);
  const pending = merged(pages, (p) => p.pending);
  const toRestore = merged(pages, (p) => p.toRestore);
  const invites = merged(pages, (p) => p.invites);
  const connectionList = merged(pages, (p) => p.connectionInvites);
  const connectionInvites = connectionList.items.flatMap((raw) => parseConnectionInvite(raw) ?? []);

  const create = useCreateEnterprise();
  const answer = useInvitationAnswer();
  // One invitation at a time: a second click while one runs is ignored.
  const running = useRef<string | null>(null);
  const [busyInvite, setBusyInvite] = useState<string | null>(null);
  const [rejecting, setRejecting] = useState<JoinInvitation | null>(null);
  const queryClient = useQueryClient();
  // The company chosen per connection invitation, while the page lives.
  const [picked, setPicked] = useState<Record<string, number>>({});
  const [rejectingConnection, setRejectingConnection] = useState<ConnectionInvite | null>(null);

  const roleLabel = (role: string) =>
    ({ owner: t("role_owner", "Proprietário"), manager: t("role_manager", "Gerente"), member: t("role_member", "Membro") })[role.toLowerCase()] ?? role;
  const searchBox = (key: SearchKey) => (
    <SectionSearch value={typed[key]} busy={refetching} onChange={(value) => setTyped((current) => ({ ...current, [key]: value }))} />
  );
  const emptySearch = (key: SearchKey) =>
    typed[key] !== "" && (
      <p className="text-sm text-muted-foreground">
        {t("enterprise_search_empty", "Nenhuma empresa encontrada para")} "{typed[key]}"
      </p>
    );
  const loadMore = (more: boolean) =>
    more && (
      <Button variant="ghost" size="sm" className="self-center" disabled={query.isFetchingNextPage} onClick={() => void query.fetchNextPage()}>
        {query.isFetchingNextPage && <Loader2 className="size-4 animate-spin" />}
        {t("load_more", "Carregar mais")}
      </Button>
    );

  const openCompany = (company: Enterprise) => {
    handleEnterpriseChange(company);
    void navigate(`/c/${company.uuid}`);
  };
  const continueCompany = (company: Enterprise) => {
    handleEnterpriseChange(company);
    void navigate("/onboarding");
  };

  const createCompany = () => {
    if (create.isPending) return;
    create.mutate(
      { name: "Meu Espaco de Trabalho", user_id: user?.id ?? 0, description: "description", photo: "", links: [], is_new_enterprise: true },
      {
        onSuccess: (company) => {
          if (company?.uuid) openCompany(company);
        },
        onError: (failure) => console.error("Error creating enterprise:", describeFailure(failure)),
      },
    );
  };

  const handleInvite = async (invitation: JoinInvitation, accept: boolean) => {
    if (running.current) return;
    running.current = invitation.uuid;
    setBusyInvite(invitation.uuid);
    try {
      await answer.mutateAsync({ uuid: invitation.uuid, accept });
      toast.success(accept ? t("invite_accepted_success", "Convite aceito!") : t("join_invite_rejected", "Convite rejeitado"));
    } catch {
      toast.error(accept ? t("invite_accept_error", "Não foi possível aceitar o convite") : t("join_invite_reject_error", "Não foi possível rejeitar o convite"));
    } finally {
      running.current = null;
      setBusyInvite(null);
    }
  };

  /** The company list, fetched again before the result is told. */
  const refreshCompanies = () => queryClient.invalidateQueries({ queryKey: [ALL_ENTERPRISES_INFINITE_KEY] });

  const acceptConnection = async (invite: ConnectionInvite, company: Enterprise) => {
    if (running.current) return;
    running.current = invite.uuid;
    setBusyInvite(invite.uuid);
    try {
      const { connectionUuid } = await connectionInviteActions().accept(invite.uuid, company.id);
      await refreshCompanies();
      toast.success(t("connection_invite_accepted", "Conexão aceita!"));
      if (connectionUuid && company.uuid) {
        handleEnterpriseChange(company);
        void navigate(`/c/${company.uuid}/settings/vorn-connect/${encodeURIComponent(connectionUuid)}`);
      }
    } catch {
      toast.error(t("connection_invite_accept_error", "Não foi possível aceitar a conexão"));
    } finally {
      running.current = null;
      setBusyInvite(null);
    }
  };

  const rejectConnection = async (invite: ConnectionInvite) => {
    if (running.current) return;
    running.current = invite.uuid;
    setBusyInvite(invite.uuid);
    try {
      await connectionInviteActions().reject(invite.uuid);
      await refreshCompanies();
      toast.success(t("connection_invite_rejected", "Convite de conexão rejeitado"));
      setRejectingConnection(null);
    } catch {
      toast.error(t("connection_invite_reject_error", "Não foi possível rejeitar a conexão"));
    } finally {
      running.current = null;
      setBusyInvite(null);
    }
  };

  const headers: Record<ManageTab, { icon: ReactNode; title: string; subtitle: string }> = {
    todos: {
      icon: <LayoutGrid className="size-5" />,
      title: t("manage_workspaces_title", "Gerencie seus Espaços de Trabalho"),
      subtitle: t("manage_workspaces_description", "Acesse, crie e organize os espaços de trabalho dos quais você participa."),
    },
    ativos: {
      icon: <Building2 className="size-5" />,
      title: t("active_workspaces", "Espaços ativos"),
      subtitle: t("manage_workspaces_description_active", "Os espaços de trabalho em que você trabalha hoje."),
    },
    convites: {
      icon: <Inbox className="size-5" />,
      title: t("invites_title", "Convites"),
      subtitle: t("invites_description", "Convites para entrar em outros espaços de trabalho."),
    },
    excluidos: {
      icon: <Trash2 className="size-5" />,
      title: t("deleted_title", "Espaços excluídos"),
      subtitle: t("deleted_description", "Espaços que você excluiu e ainda pode restaurar."),
    },
  };
  const header = headers[tab];

  if (!pages) {
    return (
      <div className="flex flex-col gap-6 p-8" data-page="ManageEnterprises" data-testid="manage-skeleton">
        <Skeleton className="h-8 w-72" />
        <div className={GRID}>
          {Array.from({ length: 6 }, (_, index) => (
            <Skeleton key={index} className="h-36 rounded-2xl" />
          ))}
        </div>
      </div>
    );
  }

  const invitationsSection = (
    <Section title={t("join_invites_section", "Convites para entrar na empresa")} count={invites.size} search={searchBox("search_invites")}>
      {invites.items.length === 0 && (emptySearch("search_invites") || <p className="text-sm text-muted-foreground">{t("no_invites", "Você não tem convites pendentes.")}</p>)}
      <div className={GRID}>
        {invites.items.map((invitation) => (
          <CompanyCard
            key={invitation.uuid}
            name={invitation.enterprise.name}
            photo={invitation.enterprise.photo}
            color={invitation.enterprise.color}
            badge={<Badge variant="outline">{t("invite_join_badge", "Entrar na empresa")}</Badge>}
            action=""
          >
            <p className="text-sm text-muted-foreground">
              {t("invited_as", "Convidado como")} <span className="font-medium text-foreground">{roleLabel(invitation.role)}</span>
            </p>
            <div className="flex gap-2">
              <Button size="sm" disabled={busyInvite !== null} onClick={() => void handleInvite(invitation, true)}>
                {busyInvite === invitation.uuid && <Loader2 className="size-4 animate-spin" aria-label={t("loading", "Carregando")} />}
                {t("accept_invite", "Aceitar")}
              </Button>
              <Button size="sm" variant="outline" disabled={busyInvite !== null} onClick={() => setRejecting(invitation)}>
                {t("reject_invite", "Rejeitar convite")}
              </Button>
            </div>
          </CompanyCard>
        ))}
      </div>
      {loadMore(invites.more)}
    </Section>
  );

  const connectionSection = (
    <Section title={t("connection_invites_section", "Convites de conexão entre empresas")} count={connectionList.size > 0 ? connectionList.size : undefined} search={searchBox("search_connections")}>
      {connectionInvites.length === 0 && emptySearch("search_connections")}
      <div className="grid grid-cols-1 gap-3 md:grid-cols-2 xl:grid-cols-3">
        {connectionInvites.map((invite) => (
          <ConnectionInviteCard
            key={invite.uuid}
            invite={invite}
            activeCompanies={active.items}
            pickedId={picked[invite.uuid]}
            onPick={(id) => setPicked((now) => ({ ...now, [invite.uuid]: id }))}
            busy={busyInvite === invite.uuid}
            onAccept={(company) => void acceptConnection(invite, company)}
            onReject={() => !running.current && setRejectingConnection(invite)}
          />
        ))}
      </div>
      {loadMore(connectionList.more)}
    </Section>
  );

  const showPending = pending.items.length > 0 || typed.search_pending !== "";
  const showCreate = pending.size === 0 && typed.search_active === "";
  const companiesSection = (
    <>
      {showPending && (
        <Section title={t("workspaces_in_creation", "Espaço em criação")} count={pending.size} search={searchBox("search_pending")}>
          {pending.items.length === 0 && emptySearch("search_pending")}
          <div className={GRID}>
            {pending.items.map((company) => (
              <CompanyCard
                key={company.uuid}
                name={company.name}
                photo={company.photo}
                color={company.color}
                badge={<StateBadge state="pending" />}
                action={t("continue", "Continuar")}
                onAction={() => continueCompany(company)}
              />
            ))}
          </div>
          {loadMore(pending.more)}
        </Section>
      )}
      <Section title={t("active_workspaces", "Espaços ativos")} count={active.size} search={searchBox("search_active")}>
        {active.items.length === 0 &&
          (emptySearch("search_active") || <p className="text-sm text-muted-foreground">{t("no_enterprises_found", "Você ainda não possui empresas ativas ou pendentes.")}</p>)}
        <div className={GRID}>
          {active.items.map((company) => (
            <CompanyCard
              key={company.uuid}
              name={company.name}
              photo={company.photo}
              color={company.color}
              badge={<StateBadge state="active" />}
              action={t("access", "Acessar")}
              onAction={() => openCompany(company)}
              menu={canManageTeam(company.role) ? [{ label: t("manage_team", "Gerenciar Equipe"), onSelect: () => void navigate(`/c/${company.uuid}/settings/members`) }] : undefined}
            />
          ))}
          {showCreate && (
            <button
              type="button"
              onClick={createCompany}
              disabled={create.isPending}
              className="flex min-h-36 flex-col items-center justify-center gap-2 rounded-2xl border border-dashed text-sm text-muted-foreground hover:border-vorn hover:text-vorn disabled:opacity-60"
            >
              {create.isPending ? <Loader2 className="size-6 animate-spin" /> : <Plus className="size-6" />}
              {t("create_new_workspace", "Criar um novo espaço de trabalho")}
            </button>
          )}
        </div>
        {loadMore(active.more)}
      </Section>
    </>
  );

  const deletedSection = (
    <Section title={t("deleted_workspaces", "Espaços excluídos")} count={toRestore.size} search={searchBox("search_restore")}>
      {toRestore.items.length === 0 &&
        (emptySearch("search_restore") || <p className="text-sm text-muted-foreground">{t("no_deleted_workspaces", "Você não tem espaços excluídos.")}</p>)}
      <div className={GRID}>
        {toRestore.items.map((company) => (
          <CompanyCard
            key={company.uuid}
            name={company.name}
            photo={company.photo}
            color={company.color}
            badge={<StateBadge state="deleted" />}
            action={t("restore", "Restaurar")}
            onAction={() => void navigate(`/manage-enterprises/recover/${company.uuid}`)}
          />
        ))}
      </div>
      {loadMore(toRestore.more)}
    </Section>
  );

  const hasInvites = invites.items.length > 0 || typed.search_invites !== "";
  const hasConnectionInvites = connectionInvites.length > 0 || typed.search_connections !== "";
  const anyInvitation = invites.items.length > 0 || connectionInvites.length > 0;
  const invitationsTab =
    hasInvites || hasConnectionInvites ? (
      <>
        {hasInvites && invitationsSection}
        {hasConnectionInvites && connectionSection}
      </>
    ) : (
      <p className="text-sm text-muted-foreground">{t("no_invites", "Você não tem convites pendentes.")}</p>
    );
  const hasDeleted = toRestore.items.length > 0 || typed.search_restore !== "";

  return (
    <div className="flex flex-col gap-8 p-8" data-page="ManageEnterprises">
      <header className="flex items-center gap-3">
        <span className="flex size-10 items-center justify-center rounded-full bg-muted text-vorn">{header.icon}</span>
        <div>
          <h1 className="font-display text-xl font-semibold text-foreground">{header.title}</h1>
          <p className="text-sm text-muted-foreground">{header.subtitle}</p>
        </div>
      </header>
      {tab === "todos" && (
        <>
          {hasInvites && invitationsSection}
          {anyInvitation && hasConnectionInvites && connectionSection}
          {companiesSection}
          {hasDeleted && deletedSection}
        </>
      )}
      {tab === "ativos" && companiesSection}
      {tab === "convites" && invitationsTab}
      {tab === "excluidos" && deletedSection}

      <ConfirmAlert
        open={rejecting !== null}
        onOpenChange={(open) => !open && setRejecting(null)}
        title={t("reject_join_invite_title", "Rejeitar convite?")}
        description={t("reject_join_invite_confirm", {
          defaultValue: "Tem certeza que quer rejeitar o convite para entrar na empresa {{enterprise}}?",
          enterprise: rejecting?.enterprise.name ?? "",
        })}
        cancelText={t("cancel", "Cancelar")}
        confirmText={t("reject_invite", "Rejeitar convite")}
        onConfirm={() => {
          if (rejecting) void handleInvite(rejecting, false);
          setRejecting(null);
        }}
      />

      <AlertDialog open={rejectingConnection !== null} onOpenChange={(open) => !open && busyInvite === null && setRejectingConnection(null)}>
        <AlertDialogContent>
          <AlertDialogHeader>
            <AlertDialogTitle>{t("reject_connection_invite_title", "Rejeitar convite de conexão?")}</AlertDialogTitle>
            <AlertDialogDescription>
              {t("connection_invite_reject_confirm", {
                defaultValue: "Tem certeza que quer rejeitar o convite de conexão da empresa {{enterprise}}?",
                enterprise: rejectingConnection?.company.name ?? "",
              })}
            </AlertDialogDescription>
          </AlertDialogHeader>
          <AlertDialogFooter>
            <AlertDialogCancel disabled={busyInvite !== null}>{t("cancel", "Cancelar")}</AlertDialogCancel>
            <AlertDialogAction
              variant="destructive"
              disabled={busyInvite !== null}
              onClick={(event) => {
                event.preventDefault();
                if (rejectingConnection) void rejectConnection(rejectingConnection);
              }}
            >
              {busyInvite !== null && <Loader2 className="size-4 animate-spin" />}
              {t("reject_enterprise", "Rejeitar empresa")}
            </AlertDialogAction>
          </AlertDialogFooter>
        </AlertDialogContent>
      </AlertDialog>
    </div>
  );
}
