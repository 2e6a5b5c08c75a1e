import { ChevronDown, Clock, Plug, X } from "lucide-react";
import { useMemo, useState } from "react";
import { Trans, useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { useDialog } from "../../core/boot/dialog-context";
import { SettingsPageHero } from "../../core/components/SettingsPageHero";
import { Badge, Button, Collapsible, CollapsibleContent, CollapsibleTrigger, Empty, EmptyDescription, EmptyHeader, EmptyIcon, EmptyTitle, Skeleton, toast } from "../../core/ui";
import { useEnterpriseContext } from "../../companies";
import { failureReason, pendingInvites, type EnterpriseConnectionInvite } from "../model/connection-records";
import { useCancelConnectionInvite, useEnterpriseConnectionsList, useSentConnectionInvites } from "../model/connection-queries";
import { connectionTotals, relativeDate } from "../model/connection-rules";
import { CompanyMark } from "../ui/CompanyMark";
import { ConfirmDialog } from "../ui/ConfirmDialog";
import { CountLine } from "../ui/CountLine";
import { INVITE_DIALOG_ID } from "./SendEnterpriseConnectionInviteDialog";

/** /c/{uuid}/settings/vorn-connect: the company's connections and the invitations it is waiting on. */
export default function VornConnectPage() {
  const { t, i18n } = useTranslation();
  const navigate = useNavigate();
  const { enterprise } = useEnterpriseContext();
  const { openDialog } = useDialog();
  const list = useEnterpriseConnectionsList();
  const sent = useSentConnectionInvites();
  const cancel = useCancelConnectionInvite();
  const [cancelling, setCancelling] = useState<EnterpriseConnectionInvite | null>(null);
  const [unfolded, setUnfolded] = useState(true);

  const connections = useMemo(() => list.data ?? [], [list.data]);
  const pending = useMemo(() => pendingInvites(sent.data ?? []), [sent.data]);
  const totals = useMemo(() => connectionTotals(connections), [connections]);
  const language = i18n.language;
  const openInvite = () => openDialog(INVITE_DIALOG_ID);

  const confirmCancel = async () => {
    if (!cancelling) return;
    try {
      const answer = await cancel.mutateAsync(cancelling.uuid);
      toast.success(answer.message ?? t("vorn_connect_invite_cancelled_toast", "Convite cancelado."));
      setCancelling(null);
    } catch (failure) {
      toast.error(failureReason(failure) ?? t("vorn_connect_cancel_invite_error_toast", "Erro ao cancelar convite."));
    }
  };

  return (
    <div data-slot="vorn-connect-page">
      <SettingsPageHero
        title={t("vorn_connect", "Vorn Connect")}
        icon={<Plug className="size-5" />}
        action={
          <Button onClick={openInvite}>{t("vorn_connect_invite_button", "Convidar empresa")}</Button>
        }
      />
      <div className="mx-auto flex max-w-4xl flex-col gap-6 px-6 pb-10">
        <section data-slot="vorn-connect-intro" className="flex flex-wrap items-center justify-between gap-6 rounded-2xl border bg-muted/40 p-6">
          <div className="flex max-w-md flex-col gap-1">
            <p className="text-xs font-semibold uppercase tracking-wide text-vorn">{t("vorn_connect", "Vorn Connect")}</p>
            <h2 className="font-display text-2xl font-semibold">{t("vorn_connect_hero_title", "Conecte-se com outras empresas")}</h2>
            <p className="text-sm text-muted-foreground">
              {t("vorn_connect_hero_description", "Compartilhe membros e chats com empresas parceiras para colaborar em tempo real.")}
            </p>
          </div>
          {totals.connections > 0 && (
            <dl data-slot="vorn-connect-totals" className="flex gap-6">
              {[
                [totals.connections, t("vorn_connect_connections_label", "Conexões")],
                [totals.shared, t("vorn_connect_shared_label", "Compartilhados")],
                [totals.received, t("vorn_connect_received_label", "Recebidos")],
              ].map(([value, label]) => (
                <div key={String(label)} className="flex flex-col items-center">
                  <dd className="font-display text-2xl font-semibold">{value}</dd>
                  <dt className="text-xs text-muted-foreground">{label}</dt>
                </div>
              ))}
            </dl>
          )}
        </section>

        {(sent.isLoading || pending.length > 0) && (
          <Collapsible open={unfolded} onOpenChange={setUnfolded} data-slot="vorn-connect-pending" className="rounded-2xl border">
            <CollapsibleTrigger className="flex w-full items-center justify-between gap-3 p-4 text-left">
              <span className="flex flex-col">
                <span className="font-medium">{t("vorn_connect_pending_invites_title", "Convites pendentes")}</span>
                <span className="text-sm text-muted-foreground">
                  {sent.isLoading
                    ? t("load_ing", "Carregando...")
                    : t("vorn_connect_pending_invites_count", "{{count}} aguardando resposta", { count: pending.length })}
                </span>
              </span>
              <span className="flex items-center gap-2">
                {!sent.isLoading && <Badge variant="secondary">{pending.length}</Badge>}
                <ChevronDown className={unfolded ? "size-4 rotate-180 transition-transform" : "size-4 transition-transform"} />
              </span>
            </CollapsibleTrigger>
            <CollapsibleContent>
              <ul className="flex flex-col divide-y border-t">
                {sent.isLoading
                  ? [0, 1].map((i) => (
                      <li key={i} className="p-4">
                        <Skeleton className="h-10 w-full" />
                      </li>
                    ))
                  : pending.map((invite) => (
                      <li key={invite.uuid} data-slot="vorn-connect-pending-row" className="flex items-center justify-between gap-3 p-4">
                        <div className="flex min-w-0 flex-col">
                          <span className="truncate font-medium">{invite.recipient_email}</span>
                          <span className="flex flex-wrap items-center gap-1 text-xs text-muted-foreground">
                            {t("vorn_connect_invite_sent_by", "Enviado por {{name}}", { name: invite.sent_by.name })}
                            <span aria-hidden>·</span>
                            {t("vorn_connect_invited_relative", "Convidado {{date}}", { date: relativeDate(invite.created_at, language) })}
                            <span aria-hidden>·</span>
                            <Clock className="size-3" />
                            {t("vorn_connect_expires_relative", "Expira {{date}}", { date: relativeDate(invite.expires_at, language) })}
                          </span>
                        </div>
                        <Button
                          variant="ghost"
                          size="icon-sm"
                          disabled={cancel.isPending}
                          aria-label={t("vorn_connect_cancel_invite_aria", "Cancelar convite para {{email}}", { email: invite.recipient_email })}
                          onClick={() => setCancelling(invite)}
                        >
                          <X />
                        </Button>
                      </li>
                    ))}
              </ul>
            </CollapsibleContent>
          </Collapsible>
        )}

        <section data-slot="vorn-connect-list" className="flex flex-col gap-2">
          {list.isLoading ? (
            [0, 1, 2, 3].map((i) => <Skeleton key={i} className="h-16 w-full rounded-xl" />)
          ) : connections.length === 0 ? (
            <Empty className="rounded-2xl border border-dashed">
              <EmptyHeader>
                <EmptyIcon>
                  <Plug />
                </EmptyIcon>
                <EmptyTitle>{t("vorn_connect_empty_title", "Nenhuma empresa conectada")}</EmptyTitle>
                <EmptyDescription>
                  {t("vorn_connect_empty_description", "Convide outras empresas para colaborarem com a sua. Elas vão aparecer aqui assim que aceitarem.")}
                </EmptyDescription>
              </EmptyHeader>
              <Button onClick={openInvite}>{t("vorn_connect_invite_first_button", "Convidar primeira empresa")}</Button>
            </Empty>
          ) : (
            connections.map((connection) => {
              const partner = connection.partner_enterprise;
              const name = partner?.name ?? "";
              const { by_us: byUs, by_them: byThem } = connection.shared_users_count;
              return (
                <button
                  key={connection.uuid}
                  type="button"
                  data-slot="vorn-connect-row"
                  className="flex items-center gap-4 rounded-xl border p-4 text-left transition-colors hover:bg-muted/50"
                  onClick={() => enterprise?.uuid && navigate(`/c/${enterprise.uuid}/settings/vorn-connect/${encodeURIComponent(connection.uuid)}`)}
                >
                  <CompanyMark name={name} photo={partner?.photo} />
                  <span className="flex min-w-0 flex-1 flex-col">
                    <span className="truncate font-medium">{name}</span>
                    <CountLine byUs={byUs} byThem={byThem} />
                  </span>
                  {byUs + byThem === 0 && <Badge variant="outline">{t("vorn_connect_no_members_badge", "sem membros")}</Badge>}
                </button>
              );
            })
          )}
        </section>
      </div>

      <ConfirmDialog
        open={cancelling !== null}
        onClose={() => setCancelling(null)}
        onConfirm={() => void confirmCancel()}
        busy={cancel.isPending}
        title={t("vorn_connect_cancel_invite_title", "Cancelar convite?")}
        description={
          <Trans
            i18nKey="vorn_connect_cancel_invite_description"
            defaults="O convite enviado para <b>{{email}}</b> será invalidado e não poderá mais ser aceito."
            values={{ email: cancelling?.recipient_email ?? "" }}
            components={{ b: <b /> }}
          />
        }
        cancelText={t("go_back", "Voltar")}
        confirmText={t("vorn_connect_cancel_invite_button", "Cancelar convite")}
        busyText={t("vorn_connect_cancelling_button", "Cancelando...")}
      />
    </div>
  );
}
