import { ArrowLeft, Clock, MoreHorizontal, Plug, SearchX } from "lucide-react";
import { useMemo, useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate, useParams } from "react-router";
import { SettingsPageHero } from "../../core/components/SettingsPageHero";
import { isCanonicalUuid } from "../../core/api";
import {
  Badge,
  Button,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
  Skeleton,
  Tabs,
  TabsContent,
  TabsList,
  TabsTrigger,
  toast,
} from "../../core/ui";
import { useEnterpriseContext } from "../../companies";
import { failureReason, type ConnectionSharedUser } from "../model/connection-records";
import { useCancelConnection, useConnectionSharedUsers, useEnterpriseConnectionsList, useRemoveConnectionSharedUser } from "../model/connection-queries";
import { CompanyMark } from "../ui/CompanyMark";
import { ConfirmDialog } from "../ui/ConfirmDialog";
import { CountLine } from "../ui/CountLine";
import { ConnectionMembersSection } from "./ConnectionMembersSection";
import { ShareConnectionMembersDialog } from "./ShareConnectionMembersDialog";

/** /c/{uuid}/settings/vorn-connect/{connectionUuid}: who each side shares, sharing more, taking back, ending. */
export default function VornConnectDetailPage() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { connectionUuid: raw = "" } = useParams();
  // An address segment that is no uuid names no connection and asks the service nothing.
  const connectionUuid = isCanonicalUuid(raw) ? raw : "";
  const { enterprise } = useEnterpriseContext();
  const list = useEnterpriseConnectionsList(connectionUuid !== "");
  const shared = useConnectionSharedUsers(connectionUuid || undefined);
  const remove = useRemoveConnectionSharedUser(connectionUuid);
  const end = useCancelConnection();
  const [sharing, setSharing] = useState(false);
  const [ending, setEnding] = useState(false);
  const [removing, setRemoving] = useState<ConnectionSharedUser | null>(null);

  const connection = list.data?.find((c) => c.uuid === connectionUuid);
  const partner = connection?.partner_enterprise ?? null;
  const { mine, theirs } = useMemo(() => {
    const all = shared.data ?? [];
    return { mine: all.filter((u) => u.is_from_my_enterprise), theirs: all.filter((u) => !u.is_from_my_enterprise) };
  }, [shared.data]);
  const mySharedIds = useMemo(() => mine.map((u) => u.user.id), [mine]);

  const goBack = () => (enterprise?.uuid ? navigate(`/c/${enterprise.uuid}/settings/vorn-connect`) : navigate(-1));
  const hero = (title: string, action?: ReactNode) => <SettingsPageHero title={title} icon={<Plug className="size-5" />} action={action} />;

  if (connectionUuid && list.isLoading) {
    return (
      <div data-slot="vorn-connect-detail">
        {hero(t("vorn_connect", "Vorn Connect"))}
        <div className="mx-auto flex max-w-4xl flex-col gap-4 px-6">
          {[0, 1, 2].map((i) => (
            <Skeleton key={i} className="h-24 w-full rounded-2xl" />
          ))}
        </div>
      </div>
    );
  }

  if (!connection || !partner) {
    const title = t("vorn_connect_not_found_title", "Conexão não encontrada");
    return (
      <div data-slot="vorn-connect-detail">
        {hero(title)}
        <div className="mx-auto flex max-w-md flex-col items-center gap-3 px-6 py-10 text-center">
          <SearchX className="size-8 text-muted-foreground" />
          <h2 className="font-display text-xl font-semibold">{title}</h2>
          <p className="text-sm text-muted-foreground">{t("vorn_connect_not_found_description", "A conexão que você tentou abrir não existe ou foi removida.")}</p>
          <Button onClick={goBack}>{t("vorn_connect_back_to_connections_button", "Voltar para conexões")}</Button>
        </div>
      </div>
    );
  }

  const confirmRemove = async () => {
    if (!removing) return;
    try {
      const answer = await remove.mutateAsync(removing.id);
      toast.success(answer.message ?? t("vorn_connect_member_removed_toast", "Membro removido da conexão."));
      setRemoving(null);
    } catch (failure) {
      toast.error(failureReason(failure) ?? t("vorn_connect_remove_member_error_toast", "Erro ao remover membro."));
    }
  };

  const confirmEnd = async () => {
    try {
      const answer = await end.mutateAsync(connectionUuid);
      toast.success(answer.message ?? t("vorn_connect_connection_cancelled_toast", "Conexão cancelada."));
      setEnding(false);
      goBack();
    } catch (failure) {
      toast.error(failureReason(failure) ?? t("vorn_connect_cancel_connection_error_toast", "Erro ao cancelar conexão."));
    }
  };

  const menu = (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <Button variant="outline" size="icon-sm" aria-label={t("more_options", "Mais opções")}>
          <MoreHorizontal />
        </Button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end">
        <DropdownMenuItem onClick={() => setSharing(true)}>{t("vorn_connect_share_more_members", "Compartilhar mais membros")}</DropdownMenuItem>
        <DropdownMenuSeparator />
        <DropdownMenuItem variant="destructive" onClick={() => setEnding(true)}>
          {t("vorn_connect_cancel_connection_button", "Cancelar conexão")}
        </DropdownMenuItem>
      </DropdownMenuContent>
    </DropdownMenu>
  );

  return (
    <div data-slot="vorn-connect-detail">
      {hero(t("vorn_connect", "Vorn Connect"), menu)}
      <div className="mx-auto flex max-w-4xl flex-col gap-6 px-6 pb-10">
        <button type="button" onClick={goBack} className="flex items-center gap-1 self-start text-sm text-muted-foreground hover:text-foreground">
          <ArrowLeft className="size-4" />
          {t("vorn_connect_connections_label", "Conexões")}
        </button>
        <section data-slot="vorn-connect-partner" className="flex items-center gap-4 rounded-2xl border bg-muted/40 p-6">
          <CompanyMark name={partner.name} photo={partner.photo} className="size-14 text-xl" />
          <div className="flex flex-col gap-0.5">
            <p className="text-xs font-semibold uppercase tracking-wide text-vorn">{t("vorn_connect_connected_company_eyebrow", "Empresa conectada")}</p>
            <h2 className="font-display text-2xl font-semibold">{partner.name}</h2>
            <CountLine byUs={connection.shared_users_count.by_us} byThem={connection.shared_users_count.by_them} />
          </div>
        </section>
        <Tabs defaultValue="people">
          <TabsList>
            <TabsTrigger value="people">
              {t("people", "Pessoas")}
              <Badge variant="secondary">{mine.length}</Badge>
            </TabsTrigger>
            <TabsTrigger value="chats">
              {t("vorn_connect_chats_tab", "Chats em comum")}
              <Badge variant="secondary">0</Badge>
            </TabsTrigger>
          </TabsList>
          <TabsContent value="people" className="flex flex-col gap-8 pt-4">
            {shared.isLoading ? (
              [0, 1, 2].map((i) => <Skeleton key={i} className="h-12 w-full" />)
            ) : (
              <>
                <ConnectionMembersSection
                  title={t("chat_page.directories.your_company", "Sua empresa")}
                  subtitle={t("vorn_connect_your_company_subtitle", "Membros que você está compartilhando")}
                  users={mine}
                  canRemove
                  onRemove={setRemoving}
                  layout="cards"
                  headerAction={
                    <Button size="sm" onClick={() => setSharing(true)}>
                      {t("vorn_connect_share_members_button", "Compartilhar membros")}
                    </Button>
                  }
                />
                <ConnectionMembersSection
                  title={partner.name}
                  subtitle={t("vorn_connect_partner_company_subtitle", "Membros liberados pela empresa parceira")}
                  users={theirs}
                  canRemove={false}
                  layout="list"
                />
              </>
            )}
          </TabsContent>
          <TabsContent value="chats" className="flex flex-col gap-3 pt-4">
            <p className="text-sm text-muted-foreground">{t("vorn_connect_chats_tab_description", "Chats compartilhados entre as duas empresas")}</p>
            <div className="flex items-start gap-3 rounded-xl border border-dashed p-6">
              <Clock className="size-5 text-muted-foreground" />
              <div className="flex flex-col">
                <span className="font-medium">{t("coming_soon", "Em breve")}</span>
                <span className="text-sm text-muted-foreground">
                  {t("vorn_connect_chats_unavailable_description", "A lista de chats compartilhados entre as duas empresas ainda não está disponível.")}
                </span>
              </div>
            </div>
          </TabsContent>
        </Tabs>
      </div>

      <ShareConnectionMembersDialog open={sharing} onOpenChange={setSharing} connectionUuid={connectionUuid} alreadySharedUserIds={mySharedIds} partnerName={partner.name} />
      <ConfirmDialog
        open={removing !== null}
        onClose={() => setRemoving(null)}
        onConfirm={() => void confirmRemove()}
        busy={remove.isPending}
        title={t("vorn_connect_remove_member_title", "Remover {{name}} dessa conexão?", { name: removing?.user.name ?? "" })}
        description={t("vorn_connect_remove_member_description", "{{name}} perderá acesso aos chats em comum com {{partner}} imediatamente.", {
          name: removing?.user.name ?? "",
          partner: partner.name,
        })}
        cancelText={t("go_back", "Voltar")}
        confirmText={t("remove_text", "Remover")}
        busyText={t("vorn_connect_removing_button", "Removendo...")}
      />
      <ConfirmDialog
        open={ending}
        onClose={() => setEnding(false)}
        onConfirm={() => void confirmEnd()}
        busy={end.isPending}
        title={t("vorn_connect_cancel_connection_title", "Cancelar conexão com {{partner}}?", { partner: partner.name })}
        description={t(
          "vorn_connect_cancel_connection_description",
          "Os membros compartilhados perderão acesso aos chats em comum imediatamente. Esta ação não pode ser desfeita.",
        )}
        cancelText={t("go_back", "Voltar")}
        confirmText={t("vorn_connect_cancel_connection_button", "Cancelar conexão")}
        busyText={t("vorn_connect_cancelling_button", "Cancelando...")}
      />
    </div>
  );
}
