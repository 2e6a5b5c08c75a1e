import { Check, Link2, MoreHorizontal, Settings, Star } from "lucide-react";
import { useState, type ComponentProps, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { useLocation } from "react-router";
import { useAuth } from "../../auth";
import { UserAvatar } from "../../core/components/UserAvatar";
import { buildShareLink } from "../../core/links";
import { Button } from "../../core/ui/button";
import { cn } from "../../core/ui/cn";
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from "../../core/ui/dropdown-menu";
import { Popover, PopoverContent, PopoverTrigger } from "../../core/ui/popover";
import { toast } from "../../core/ui/toast";
import { NotificationLevelBell, PresenceDot, useChatNotificationLevel, type NotificationLevel } from "../../notifications";
import type { ChatDetail } from "../api/chat-records";
import { useChatContext } from "../chat-context";
import { copyText } from "../text/copy-text";
import { useToggleChatFavorite } from "../messages/chat-list-query";
import { hasFullAccess } from "../settings/chat-rights";
import { ChatMembersPopover } from "../settings/ChatMembersPopover";
import { ChatSettingsDialog } from "../settings/ChatSettingsDialog";
import { useEnvironmentMembersSync } from "../settings/useEnvironmentMembersSync";
import { useEnterpriseContext } from "../../companies";
import { memberStatus } from "./member-status";
import { useOpenDirectChat } from "../common/useOpenDirectChat";

const GROUP_KINDS = new Set(["channel", "environment", "enterprise", "connect"]);
const ROLE_LABELS: Record<string, [string, string]> = {
  owner: ["chat_page.roles.owner", "Acesso completo"],
  admin: ["chat_page.roles.admin", "Administrador"],
  member: ["chat_page.roles.member", "Membro"],
};

/** The first members' avatars and the count of the others; a popover trigger's props land on its button. */
function AvatarStack({ people, rest, label, ...button }: { people: ChatDetail["participants"]; rest: number; label: string } & ComponentProps<"button">) {
  return (
    <button type="button" data-slot="chat-members" aria-label={label} {...button} className="flex items-center rounded-full hover:opacity-90">
      {people.slice(0, 3).map(({ user: person }) => (
        <span key={person!.id} className="-ml-1.5 rounded-full ring-2 ring-background first:ml-0">
          <UserAvatar user={{ name: person!.name, profile_picture: person!.photo }} size="xs" disableTooltip skipIdentityLookup />
        </span>
      ))}
      {rest > 0 && <span className="-ml-1.5 flex size-6 items-center justify-center rounded-full bg-muted text-[10px] font-semibold ring-2 ring-background">+{rest}</span>}
    </button>
  );
}

/** The members of a group chat: the managing panel for full access, else a read-only list. */
function MembersList({ chat, manage }: { chat: ChatDetail; manage: boolean }) {
  const { t } = useTranslation();
  const { user } = useAuth();
  const { chats } = useChatContext();
  const { open } = useOpenDirectChat();
  const [query, setQuery] = useState("");
  const people = chat.participants.filter((participant) => participant.user);
  const needle = query.trim().toLowerCase();
  const shown = people.filter(({ user: person }) => !needle || person!.name.toLowerCase().includes(needle) || (person!.email ?? "").toLowerCase().includes(needle));
  const viewer = user ? { id: Number(user.id), status: user.status, dnd: user.dnd } : null;
  const rest = Math.min(99, people.length - 3);
  const label = t("chat_page.members", "Membros");
  if (manage) return <ChatMembersPopover chat={chat} trigger={(open) => <AvatarStack people={people} rest={rest} label={label} onClick={open} />} />;
  return (
    <Popover>
      <PopoverTrigger asChild>
        <AvatarStack people={people} rest={rest} label={label} />
      </PopoverTrigger>
      <PopoverContent align="end" className="w-72 p-2">
        <input
          value={query}
          onChange={(event) => setQuery(event.target.value)}
          placeholder={t("chat_page.search_people", "Pesquisar pessoas")}
          aria-label={t("chat_page.search_people", "Pesquisar pessoas")}
          className="mb-2 h-8 w-full rounded-md border bg-background px-2 text-sm outline-none"
        />
        <ul className="max-h-72 overflow-y-auto">
          {shown.map((participant) => {
            const person = participant.user!;
            const [key, label] = ROLE_LABELS[participant.role] ?? ROLE_LABELS.member!;
            const self = viewer?.id === person.id;
            return (
              <li key={person.id}>
                <button
                  type="button"
                  disabled={self}
                  onClick={() => void open({ id: person.id, name: person.name })}
                  className="flex w-full items-center gap-2 rounded-md px-2 py-1.5 text-left text-sm hover:bg-accent disabled:cursor-default disabled:hover:bg-transparent"
                >
                  <span className="relative">
                    <UserAvatar user={{ name: person.name, profile_picture: person.photo }} size="xs" disableTooltip skipIdentityLookup />
                    <PresenceDot status={memberStatus(participant, viewer, chats)} isExternal={!!participant.is_external} className="absolute -right-0.5 -bottom-0.5" size={8} />
                  </span>
                  <span className="min-w-0 flex-1 truncate">{person.name}</span>
                  {participant.is_external && <span className="text-[10px] text-muted-foreground">{t("chat_page.external", "Externo")}</span>}
                  <span className="text-xs text-muted-foreground">{t(key, label)}</span>
                </button>
              </li>
            );
          })}
        </ul>
      </PopoverContent>
    </Popover>
  );
}

function LevelBell({ chat }: { chat: ChatDetail }) {
  const { t } = useTranslation();
  const { chats, updateChat } = useChatContext();
  const save = useChatNotificationLevel();
  const level: NotificationLevel = chats[String(chat.id)]?.notification_level ?? "all";
  const choose = (next: NotificationLevel) => {
    const before = level;
    updateChat({ id: chat.id, notification_level: next });
    save.mutate(
      { chatId: String(chat.id), level: next },
      {
        onError: () => {
          updateChat({ id: chat.id, notification_level: before });
          toast.error(t("chat_page.notifications.update_failed", "Não foi possível atualizar as notificações"));
        },
      },
    );
  };
  return <NotificationLevelBell level={level} kind={chat.kind} onLevelChange={choose} />;
}

function FavoriteStar({ chat }: { chat: ChatDetail }) {
  const { t } = useTranslation();
  const { chats } = useChatContext();
  const toggle = useToggleChatFavorite();
  const [popping, setPopping] = useState(false);
  const favorite = chats[String(chat.id)]?.is_favorite ?? chat.is_favorite ?? false;
  const label = favorite ? t("chat_page.header.unfavorite", "Remover dos favoritos") : t("chat_page.header.favorite", "Favoritar");
  return (
    <Button
      size="icon"
      variant="ghost"
      aria-label={label}
      aria-pressed={favorite}
      title={label}
      onClick={() => {
        setPopping(true);
        setTimeout(() => setPopping(false), 300);
        void toggle(String(chat.id), !favorite);
      }}
    >
      <Star className={cn("size-4 transition-transform duration-300", popping && "scale-[1.3]", favorite && "fill-yellow-400 text-yellow-400")} aria-hidden="true" />
    </Button>
  );
}

function CopyLinkMenu({ settings }: { settings?: ReactNode }) {
  const { t } = useTranslation();
  const { pathname, search } = useLocation();
  const [copied, setCopied] = useState(false);
  const copy = () => {
    void copyText(buildShareLink(pathname + search)).then(() => {
      toast.success(t("chat_page.header.link_copied", "Link copiado!"));
      setCopied(true);
      setTimeout(() => setCopied(false), 2_000);
    });
  };
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <Button size="icon" variant="ghost" aria-label={t("chat_page.header.more", "Mais opções")}>
          {copied ? <Check className="size-4 text-emerald-600" aria-hidden="true" /> : <MoreHorizontal className="size-4" aria-hidden="true" />}
        </Button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end">
        <DropdownMenuItem onSelect={copy}>
          <Link2 className="size-4" aria-hidden="true" />
          {copied ? t("chat_page.header.link_copied", "Link copiado!") : t("chat_page.header.copy_link", "Copiar link")}
        </DropdownMenuItem>
        {settings}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

/** The open chat's header actions: its members, the notification level, the favourite star and the link menu. */
export function ChatHeaderActions({ chat }: { chat: ChatDetail }) {
  const { t } = useTranslation();
  const { user } = useAuth();
  const [settingsOpen, setSettingsOpen] = useState(false);
  const { enterprise } = useEnterpriseContext();
  // the header's members are the environment's, kept live while its chat is open
  useEnvironmentMembersSync(enterprise?.id, chat.kind === "environment" ? chat.environment_id : null);
  const group = !!chat.kind && GROUP_KINDS.has(chat.kind);
  const manage = group && hasFullAccess(chat, user ? Number(user.id) : null);
  return (
    <div data-slot="chat-header-actions" className="flex shrink-0 items-center gap-1">
      {group && <MembersList chat={chat} manage={manage} />}
      <LevelBell chat={chat} />
      <FavoriteStar chat={chat} />
      {chat.kind !== "direct" && (
        <CopyLinkMenu
          settings={
            manage && (
              <DropdownMenuItem onSelect={() => setSettingsOpen(true)}>
                <Settings className="size-4" aria-hidden="true" />
                {t("chat_page.header.settings", "Configurações")}
              </DropdownMenuItem>
            )
          }
        />
      )}
      {manage && <ChatSettingsDialog open={settingsOpen} onOpenChange={setSettingsOpen} chat={chat} />}
    </div>
  );
}
