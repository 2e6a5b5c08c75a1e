import { MessageSquare, Star, User } from "lucide-react";
import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { useAuth } from "../../auth";
import { UserAvatar } from "../../core/components/UserAvatar";
import { i18n } from "../../core/translations";
import { HoverCard, HoverCardContent, HoverCardTrigger } from "../../core/ui/hover-card";
import { toast } from "../../core/ui/toast";
import { useChatContext } from "../chat-context";
import { useOpenDirectChat } from "../common/useOpenDirectChat";
import { useToggleChatFavorite } from "../messages/chat-list-query";

export interface UserHoverCardProps {
  user: { id: number; name: string; email?: string | null; photo?: string | null };
  /** Given when the host can show the person's profile. */
  onOpenProfile?: () => void;
  children: ReactNode;
}

const roundButton = "flex size-8 items-center justify-center rounded-full border hover:bg-accent disabled:opacity-50";

/** A person's card, shown a moment after hovering their name or avatar: profile, message and favourite. */
export function UserHoverCard({ user: person, onOpenProfile, children }: UserHoverCardProps) {
  const { t } = useTranslation();
  const { user } = useAuth();
  const { chats } = useChatContext();
  const direct = useOpenDirectChat();
  const toggleFavorite = useToggleChatFavorite();
  const isSelf = Number(user?.id) === person.id;
  // the person is found by user id, as when opening the conversation: two people may share a name
  const chat = Object.values(chats).find((entry) => entry.kind === "direct" && entry.contact_user_id === person.id);
  const favorite = !!chat?.is_favorite;
  const favoriteLabel = favorite ? t("chat_page.user_card.unfavorite", "Desfavoritar") : t("chat_page.user_card.favorite", "Favoritar");
  const onFavorite = () => {
    if (!chat) toast.error(i18n.t("error_favoriting_user", "Não foi possível favoritar"));
    else void toggleFavorite(chat.id, !favorite);
  };
  return (
    <HoverCard openDelay={200} closeDelay={100}>
      <HoverCardTrigger asChild>{children}</HoverCardTrigger>
      <HoverCardContent data-slot="user-hover-card" data-user-id={person.id}>
        <div className="flex items-center gap-3">
          <UserAvatar user={{ name: person.name, profile_picture: person.photo }} size="md" disableTooltip skipIdentityLookup />
          <div className="min-w-0">
            <p className="truncate text-sm font-semibold">{person.name}</p>
            {person.email && <p className="truncate text-xs text-muted-foreground">{person.email}</p>}
          </div>
        </div>
        <div className="mt-3 flex gap-2">
          {onOpenProfile && (
            <button type="button" className={roundButton} aria-label={t("chat_page.user_card.profile", "Ver perfil")} title={t("chat_page.user_card.profile", "Ver perfil")} onClick={onOpenProfile}>
              <User className="size-4" aria-hidden="true" />
            </button>
          )}
          {!isSelf && (
            <button type="button" className={roundButton} aria-label={t("chat_page.user_card.message", "Mensagem")} title={t("chat_page.user_card.message", "Mensagem")} disabled={direct.isPending} onClick={() => void direct.open(person)}>
              <MessageSquare className="size-4" aria-hidden="true" />
            </button>
          )}
          {!isSelf && (
            <button type="button" className={roundButton} aria-label={favoriteLabel} title={favoriteLabel} aria-pressed={favorite} onClick={onFavorite}>
              <Star className={favorite ? "size-4 fill-yellow-400 text-yellow-400" : "size-4"} aria-hidden="true" />
            </button>
          )}
        </div>
      </HoverCardContent>
    </HoverCard>
  );
}
