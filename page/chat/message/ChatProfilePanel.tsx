import { X } from "lucide-react";
import { useTranslation } from "react-i18next";
import { useNavigate, useParams } from "react-router";
import { useAuth } from "../../auth";
import { useEnterpriseContext, useEnterpriseRole } from "../../companies";
import { UserAvatar } from "../../core/components/UserAvatar";
import { Button } from "../../core/ui/button";
import { ownPresence, PresenceDot, presenceOf, type PresenceStatus } from "../../notifications";
import type { ChatDetail } from "../api/chat-records";
import { useChatContext, type ChatsMap } from "../chat-context";
import { OriginCompanyBadge, type OriginCompany } from "../common/OriginCompanyBadge";
import { useOpenDirectChat } from "../common/useOpenDirectChat";

export interface ProfileUser {
  id: number;
  name: string;
  email?: string | null;
  about?: string | null;
  profile_picture?: string | null;
  color?: string | null;
  origin_enterprise?: OriginCompany | null;
}

const valid = (status: unknown): status is PresenceStatus => status === "online" || status === "absent" || status === "offline";

/** Someone else's presence: their direct chat's, else their participant entry's, else offline. */
export function profilePresence(user: ProfileUser, chat: ChatDetail | null, chats: ChatsMap): PresenceStatus {
  const direct = Object.values(chats).find((entry) => entry.kind === "direct" && entry.contact_user_id === user.id);
  if (valid(direct?.status)) return direct.status;
  const participant = chat?.participants.find((entry) => entry.user?.id === user.id);
  return presenceOf(participant?.user?.status);
}

const ROLE_BADGES: Record<string, [string, string]> = {
  owner: ["chat_page.roles.owner", "Acesso completo"],
  admin: ["environment.permission.owner.title", "Acesso completo"],
  member: ["environment.permission.edit.title", "Pode editar o conteúdo"],
};

/** A person's card beside the timeline: role in the chat, presence, a direct message and contact. */
export function ChatProfilePanel({ user, onClose }: { user: ProfileUser; onClose: () => void }) {
  const { t } = useTranslation();
  const { user: viewer } = useAuth();
  const { currentChat, chats } = useChatContext();
  const { enterprise_id: companyUuid } = useParams();
  const navigate = useNavigate();
  const { enterprise } = useEnterpriseContext();
  const role = useEnterpriseRole(enterprise ? String(enterprise.id) : undefined);
  const { open } = useOpenDirectChat();
  const self = viewer !== null && viewer !== undefined && Number(viewer.id) === user.id;
  const status = self ? ownPresence(viewer) : profilePresence(user, currentChat, chats);
  const participant = currentChat?.participants.find((entry) => entry.user?.id === user.id);
  const badge = participant ? ROLE_BADGES[participant.role] : undefined;
  const inThisDirect = currentChat?.kind === "direct" && currentChat.contact_user_id === user.id;
  const ownCompany = !user.origin_enterprise;
  const mayViewProfile = ownCompany && (self || role.isOwner || role.isManager);
  const statusLabel = status === "online" ? t("chat_page.profile_panel.online", "Ativo") : status === "absent" ? t("chat_page.profile_panel.absent", "Ausente") : "Offline";
  return (
    <aside data-slot="chat-profile-panel" aria-label={t("chat_page.profile_panel.title", "Perfil")} className="flex w-[280px] shrink-0 flex-col border-l bg-background xl:w-[300px]">
      <header className="flex items-center justify-between border-b px-4 py-3">
        <h2 className="text-sm font-semibold">{t("chat_page.profile_panel.title", "Perfil")}</h2>
        <Button size="icon" variant="ghost" aria-label={t("close", "Fechar")} onClick={onClose}>
          <X className="size-4" aria-hidden="true" />
        </Button>
      </header>
      <div className="flex flex-col items-center gap-2 overflow-y-auto p-4 text-center">
        <UserAvatar user={user} size="3xl" disableTooltip skipIdentityLookup />
        <p className="text-base font-semibold">{user.name}</p>
        {badge && <span className="rounded-full bg-muted px-2 py-0.5 text-xs">{t(badge[0], badge[1])}</span>}
        {user.origin_enterprise && <OriginCompanyBadge company={user.origin_enterprise} />}
        <p data-slot="profile-presence" className="flex items-center gap-1.5 text-sm text-muted-foreground">
          <PresenceDot status={status} isExternal={!ownCompany} />
          {statusLabel}
        </p>
        {!self && !inThisDirect && (
          <Button
            className="w-full"
            onClick={() => {
              void open({ id: user.id, name: user.name });
              onClose();
            }}
          >
            {t("chat_page.profile_panel.message", "Mensagem")}
          </Button>
        )}
        {mayViewProfile && (
          <Button className="w-full" variant="outline" onClick={() => navigate(`/c/${companyUuid}/member/${user.id}`)}>
            {t("chat_page.profile_panel.view_full_profile", "Ver perfil completo")}
          </Button>
        )}
        {user.email && (
          <div className="mt-2 w-full text-left">
            <p className="text-xs font-semibold text-muted-foreground">{t("chat_page.profile_panel.contact_info", "Informações de contato")}</p>
            <p className="mt-1 text-xs text-muted-foreground">{t("chat_page.profile_panel.email_label", "Endereço de e-mail")}</p>
            <a href={`mailto:${user.email}`} className="text-sm break-all text-vorn-600 hover:underline">
              {user.email}
            </a>
          </div>
        )}
      </div>
    </aside>
  );
}
