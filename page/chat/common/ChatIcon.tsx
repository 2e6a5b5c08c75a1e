import { Hash, MessageSquare } from "lucide-react";
import { UserAvatar } from "../../core/components/UserAvatar";
import { cn } from "../../core/ui/cn";
import { PresenceDot } from "../../notifications";
import type { ChatSummary } from "../api/chat-records";

const EMOJI = /\p{Extended_Pictographic}/u;

/** A chat's icon by its avatar: a channel sign, the other person with their presence, the environment's emoji or colour. */
export function ChatIcon({ chat, status, className }: { chat: Pick<ChatSummary, "avatar" | "name" | "status" | "origin_enterprise" | "is_external">; status?: string | null; className?: string }) {
  const avatar = (chat.avatar ?? {}) as { kind?: string; photo?: string | null; color?: string | null; profile_picture?: string | null; letter?: string | null };
  if (avatar.kind === "direct") {
    return (
      <span className={cn("relative inline-flex shrink-0", className)}>
        <UserAvatar user={{ name: chat.name, profile_picture: avatar.profile_picture, color: avatar.color }} size="xs" disableTooltip skipIdentityLookup />
        <PresenceDot status={status ?? chat.status} isExternal={!!chat.origin_enterprise || !!chat.is_external} className="absolute -right-0.5 -bottom-0.5" size={8} />
      </span>
    );
  }
  if (avatar.kind === "environment") {
    if (avatar.photo && EMOJI.test(avatar.photo)) return <span className={cn("inline-flex size-5 shrink-0 items-center justify-center text-sm", className)}>{avatar.photo}</span>;
    return (
      <span className={cn("inline-flex size-5 shrink-0 items-center justify-center", className)}>
        <span className="size-2.5 rounded-full" style={{ background: avatar.color ?? "#9ca3af" }} />
      </span>
    );
  }
  if (avatar.kind === "channel") return <Hash className={cn("size-4 shrink-0 text-muted-foreground", className)} aria-hidden="true" style={avatar.color ? { color: avatar.color } : undefined} />;
  return <MessageSquare className={cn("size-4 shrink-0 text-muted-foreground", className)} aria-hidden="true" />;
}
