import { Settings, Star } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { useQuery } from "@tanstack/react-query";
import { useAuth } from "../../auth";
import { useEnterpriseContext } from "../../companies";
import { UserAvatar } from "../../core/components/UserAvatar";
import { PresenceDot } from "../../notifications";
import type { ChatSummary } from "../api/chat-records";
import { chatService } from "../api/chat-service";
import { useChatContext } from "../chat-context";
import { OriginCompanyBadge } from "../common/OriginCompanyBadge";
import { ChatSettingsDialog } from "../settings/ChatSettingsDialog";
import { isFullRole } from "../settings/chat-rights";
import { useChats } from "../messages/chat-list-query";
import { chatQueryKey } from "../useChatWS";
import { directoryItems, peopleGroups, pendingInviteCount, type DirectoryVariant } from "./directory-items";
import { useDirectories, useShowHiddenChat } from "./directory-query";
import { DirectoryRowIcon } from "./DirectoryRowIcon";
import type { PartnerInput, PartnerPerson } from "../people/partner-input";
import { usePartners } from "../people/use-partners";
import { UserHoverCard } from "./UserHoverCard";
import { useOpenDirectChat } from "../common/useOpenDirectChat";

const EMPTY: Record<DirectoryVariant, [string, string]> = {
  people: ["chat_page.directories.empty.people", "Você ainda não tem conversas diretas."],
  environments: ["chat_page.directories.empty.environments", "Você ainda não participa de nenhum ambiente."],
  channels: ["chat_page.directories.empty.channels", "Você ainda não participa de nenhum canal."],
  connections: ["chat_page.directories.empty.connections", "Você ainda não tem conexões externas."],
};

/** The settings of a directory entry, shown once its chat is loaded and the user may manage it. */
function EntrySettings({ entry, onClose }: { entry: ChatSummary; onClose: () => void }) {
  const { user } = useAuth();
  const loaded = useQuery({ queryKey: chatQueryKey(entry.id), queryFn: () => chatService.getChat(entry.id) });
  const chat = loaded.data?.data;
  const role = chat?.participants.find((p) => p.user?.id === Number(user?.id))?.role;
  if (!chat || !(entry.can_manage || isFullRole(role))) return null;
  return <ChatSettingsDialog open onOpenChange={(open) => !open && onClose()} chat={chat} />;
}

function PersonRow({ chat, partner }: { chat: ChatSummary; partner: boolean }) {
  const { t } = useTranslation();
  const company = chat.origin_enterprise;
  return (
    <>
      <span className="relative">
        <DirectoryRowIcon chat={chat} />
        {chat.is_favorite && <Star className="absolute -top-1 -right-1 size-3 fill-yellow-400 text-yellow-400" aria-label={t("chat_page.favorite", "Favorito")} />}
        <PresenceDot status={chat.status ?? "offline"} isExternal={partner} className="absolute -right-0.5 -bottom-0.5" size={8} />
      </span>
      <span className="min-w-0 flex-1 truncate">{chat.name}</span>
      {partner &&
        (company?.photo ? (
          <OriginCompanyBadge company={company} />
        ) : (
          <span className="inline-flex items-center gap-1 text-xs text-muted-foreground">
            <span className="size-2 rounded-full" style={{ background: company?.color ?? "#a1a1aa" }} />
            {company?.name}
          </span>
        ))}
    </>
  );
}

/** A person shared through a connection, not talked to yet: choosing them opens a new direct chat. */
function SharedPersonRow({ person, onChoose }: { person: PartnerPerson; onChoose: () => void }) {
  const company = person.origin_enterprise;
  return (
    <li>
      <UserHoverCard user={person}>
        <button type="button" data-slot="partner-person-row" data-user-id={person.id} onClick={onChoose} className="flex w-full min-w-0 items-center gap-3 rounded-md px-3 py-2 text-left text-sm hover:bg-accent">
          <span className="relative">
            <UserAvatar user={{ name: person.name, profile_picture: person.photo }} size="sm" disableTooltip skipIdentityLookup />
            <PresenceDot status="offline" isExternal className="absolute -right-0.5 -bottom-0.5" size={8} />
          </span>
          <span className="min-w-0 flex-1 truncate">{person.name}</span>
          {company?.photo ? (
            <OriginCompanyBadge company={company} />
          ) : (
            <span className="inline-flex items-center gap-1 text-xs text-muted-foreground">
              <span className="size-2 rounded-full" style={{ background: company?.color ?? "#a1a1aa" }} />
              {company?.name}
            </span>
          )}
        </button>
      </UserHoverCard>
    </li>
  );
}

export interface DirectoryListProps {
  variant: DirectoryVariant;
  /** The company connections' part of the directory; read from the connections when not given. */
  partners?: PartnerInput;
}

/** Every chat of a kind the user may talk in, favourites first; choosing one brings it back and opens it. */
export function DirectoryList({ variant, partners: given }: DirectoryListProps) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { enterprise } = useEnterpriseContext();
  const { chats } = useChatContext();
  const list = useChats();
  const directories = useDirectories();
  const show = useShowHiddenChat();
  const [managed, setManaged] = useState<ChatSummary | null>(null);
  const lent = usePartners({ enabled: !given && (variant === "people" || variant === "connections"), invites: variant === "connections" });
  const partners = given ?? lent;
  const direct = useOpenDirectChat();
  const items = directoryItems(directories.data, chats, variant);
  const pending = variant === "connections" ? pendingInviteCount(partners.sentInvites) : 0;

  const choose = async (chat: ChatSummary) => {
    if (!chats[chat.id]) await show(chat);
    navigate(`/c/${enterprise?.uuid ?? ""}/chat/${encodeURIComponent(chat.id)}/messages`);
  };

  if (items.length === 0 && (list.isPending || directories.isPending)) return <p className="p-6 text-sm text-muted-foreground">{t("chat_page.loading", "Carregando...")}</p>;

  const row = (chat: ChatSummary, body: React.ReactNode) => {
    const button = (
      <button type="button" data-slot="directory-row" data-chat-id={chat.id} onClick={() => void choose(chat)} className="flex min-w-0 flex-1 items-center gap-3 rounded-md px-3 py-2 text-left text-sm hover:bg-accent">
        {body}
      </button>
    );
    return (
      <li key={chat.id} className="flex items-center gap-1">
        {chat.kind === "direct" && chat.contact_user_id !== undefined ? <UserHoverCard user={{ id: chat.contact_user_id, name: chat.name ?? "" }}>{button}</UserHoverCard> : button}
        {chat.can_manage && (
          <button type="button" aria-label={t("chat_page.header.settings", "Configurações")} onClick={() => setManaged(chat)} className="rounded-md p-2 text-muted-foreground hover:bg-accent">
            <Settings className="size-4" aria-hidden="true" />
          </button>
        )}
      </li>
    );
  };
  const chatRow = (chat: ChatSummary) =>
    row(
      chat,
      <>
        <DirectoryRowIcon chat={chat} />
        <span className="min-w-0 flex-1 truncate">{chat.name}</span>
        {chat.is_favorite && <Star className="size-3.5 fill-yellow-400 text-yellow-400" aria-label={t("chat_page.favorite", "Favorito")} />}
        <span className="text-xs text-muted-foreground">
          {t("chat_page.directories.members_count", { count: chat.members_count ?? 0, defaultValue: (chat.members_count ?? 0) === 1 ? "{{count}} membro" : "{{count}} membros" })}
        </span>
      </>,
    );

  const [emptyKey, emptyText] = EMPTY[variant];
  const groups = peopleGroups(items, variant === "people" || variant === "connections" ? partners.sharedPeople : []);
  const hasPartners = groups.partners.length > 0 || groups.partnerPeople.length > 0;
  const partnerGroup = (
    <>
      <header className="px-3 pt-4">
        <p className="text-sm font-semibold">Vorn Connect</p>
        <p className="text-xs text-muted-foreground">{t("chat_page.directories.partner_companies_desc", "Pessoas de empresas parceiras")}</p>
      </header>
      <ul data-slot="partner-people">
        {groups.partners.map((chat) => row(chat, <PersonRow chat={chat} partner />))}
        {groups.partnerPeople.map((person) => (
          <SharedPersonRow key={`person-${person.id}`} person={person} onChoose={() => void direct.open(person)} />
        ))}
      </ul>
    </>
  );
  return (
    <div data-slot="directory-list" data-variant={variant} className="flex flex-col gap-2 p-4">
      {pending > 0 && (
        <p data-slot="pending-invites" className="text-sm text-muted-foreground">
          {t("chat_page.directories.pending_invites", { count: pending, defaultValue: pending === 1 ? "{{count}} convite pendente" : "{{count}} convites pendentes" })}
        </p>
      )}
      {items.length === 0 && !hasPartners ? (
        <div className="py-10 text-center text-sm">
          <p className="font-medium">{t("chat_page.directories.empty_title", "Nenhum item")}</p>
          <p className="text-muted-foreground">{t(emptyKey, emptyText)}</p>
        </div>
      ) : variant === "people" ? (
        <>
          {hasPartners && (
            <header className="px-3 pt-2">
              <p className="text-sm font-semibold">{t("chat_page.directories.your_company", "Sua empresa")}</p>
              <p className="text-xs text-muted-foreground">{t("chat_page.directories.your_company_desc", "Pessoas da sua empresa")}</p>
            </header>
          )}
          {hasPartners && groups.company.length === 0 && <p className="px-3 text-sm text-muted-foreground">{t("chat_page.directories.empty_company", "Nenhum membro da sua empresa.")}</p>}
          <ul>{groups.company.map((chat) => row(chat, <PersonRow chat={chat} partner={false} />))}</ul>
          {hasPartners && partnerGroup}
        </>
      ) : variant === "connections" ? (
        <>
          <ul>{items.map(chatRow)}</ul>
          {groups.partnerPeople.length > 0 && partnerGroup}
        </>
      ) : (
        <ul>{items.map(chatRow)}</ul>
      )}
      {managed && <EntrySettings key={managed.id} entry={managed} onClose={() => setManaged(null)} />}
    </div>
  );
}
