import { MoreHorizontal } from "lucide-react";
import { useTranslation } from "react-i18next";
import { useInviteActions, type ReceivedInvite } from "../../companies";
import { Avatar, AvatarFallback, AvatarImage } from "../../core/ui/avatar";
import { Button } from "../../core/ui/button";
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from "../../core/ui/dropdown-menu";
import { Skeleton, Spinner } from "../../core/ui/feedback";
import { formatNotificationDate } from "./InboxRow";

interface InviteView {
  name: string;
  photo?: string | null;
  color?: string | null;
  description?: string | null;
  sentAt?: string | null;
  inviter?: string | null;
}

function viewOf(invite: ReceivedInvite): InviteView {
  const loose = invite as Record<string, unknown>;
  const company = (loose.enterprise ?? {}) as Record<string, unknown>;
  const str = (value: unknown) => (typeof value === "string" ? value : null);
  return {
    name: str(company.name) ?? "",
    photo: str(company.photo),
    color: str(company.color),
    description: str(company.description),
    sentAt: str(loose.created_at),
    inviter: str((loose.invited_by as Record<string, unknown> | undefined)?.name),
  };
}

/** Pending company invitations with accept and decline. */
export function InvitesList({ withInviter = false }: { withInviter?: boolean }) {
  const { t } = useTranslation();
  const { invites, isLoading, acceptInvite, refuseInvite, isInvitePending } = useInviteActions();
  if (isLoading) {
    return (
      <div className="flex flex-col gap-2" aria-busy="true">
        {[0, 1, 2].map((i) => (
          <Skeleton key={i} className="h-16 w-full" />
        ))}
      </div>
    );
  }
  if (invites.length === 0) return null;
  return (
    <ul className="flex flex-col gap-2" aria-label={t("invites_text", "Convites")}>
      {invites.map((invite) => {
        const view = viewOf(invite);
        const pending = isInvitePending(invite.enterprise_id);
        return (
          <li key={invite.uuid ?? invite.enterprise_id} className="flex items-center gap-3 rounded-lg border p-3">
            <Avatar className="size-10 rounded-lg">
              {view.photo && <AvatarImage src={view.photo} alt="" />}
              <AvatarFallback className="rounded-lg text-white" style={{ background: view.color ?? "#64748b" }}>
                {view.name.trim().charAt(0).toUpperCase() || "?"}
              </AvatarFallback>
            </Avatar>
            <div className="min-w-0 flex-1">
              <p className="truncate text-sm font-medium">{view.name}</p>
              <p className="truncate text-xs text-muted-foreground">{view.description || t("without_description", "Nenhuma descrição adicional")}</p>
              <p className="text-xs text-muted-foreground">
                {withInviter && `${t("invited_by", "Convidado por")} ${view.inviter || t("not_informed", "Não informado")} · `}
                {t("sent_text", "Enviado")} {formatNotificationDate(view.sentAt, "dd/MM/yyyy")}
              </p>
            </div>
            <Button size="sm" disabled={pending} onClick={() => acceptInvite(invite.enterprise_id)}>
              {pending && <Spinner className="size-3.5" />}
              {t("accept_text", "Aceitar")}
            </Button>
            <DropdownMenu>
              <DropdownMenuTrigger asChild>
                <Button size="icon" variant="ghost" disabled={pending} aria-label={t("more_options", "Mais opções")}>
                  <MoreHorizontal className="size-4" aria-hidden="true" />
                </Button>
              </DropdownMenuTrigger>
              <DropdownMenuContent align="end">
                <DropdownMenuItem variant="destructive" onSelect={() => refuseInvite(invite.enterprise_id)}>
                  {t("refuse_text", "Recusar")}
                </DropdownMenuItem>
              </DropdownMenuContent>
            </DropdownMenu>
          </li>
        );
      })}
    </ul>
  );
}
