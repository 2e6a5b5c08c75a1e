import { Hash, MessageSquare } from "lucide-react";
import { UserAvatar } from "../../core/components/UserAvatar";
import { safeImageSrc } from "../../core/links";
import type { ChatSummary } from "../api/chat-records";

const isImage = (photo: string) => photo.includes("/") || photo.includes("http");

/** A directory row's icon: the person, the environment's emoji or colour, the channel's picture or colour. */
export function DirectoryRowIcon({ chat }: { chat: ChatSummary }) {
  const avatar = (chat.avatar ?? {}) as { kind?: string; photo?: string | null; color?: string | null; profile_picture?: string | null };
  if (chat.kind === "direct") return <UserAvatar user={{ name: chat.name, profile_picture: avatar.profile_picture, color: avatar.color }} size="sm" disableTooltip skipIdentityLookup />;
  if (chat.kind === "environment") {
    const photo = avatar.photo ?? "";
    if (photo && !isImage(photo)) return <span className="flex size-6 items-center justify-center text-base">{photo}</span>;
    return <span className="flex size-6 items-center justify-center rounded-md" style={{ background: avatar.color ?? "#e5e7eb" }} />;
  }
  if (chat.kind === "channel" || chat.kind === "enterprise") {
    const photo = safeImageSrc(avatar.photo);
    if (photo) return <img src={photo} alt="" className="size-6 rounded-full object-cover" />;
    return (
      <span className="flex size-6 items-center justify-center rounded-full text-white" style={{ background: avatar.color ?? "#6b7280" }}>
        <Hash className="size-3.5" aria-hidden="true" />
      </span>
    );
  }
  return <MessageSquare className="size-5 text-muted-foreground" aria-hidden="true" />;
}
