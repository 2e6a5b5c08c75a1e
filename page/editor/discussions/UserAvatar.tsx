import { Avatar, AvatarFallback, AvatarImage } from "../../core/ui";
import type { DiscussionUser } from "./discussion-records";

export function UserAvatar({ user }: { user: DiscussionUser | undefined }) {
  return (
    <Avatar size="sm" className="size-6 text-[10px]">
      {user?.avatarUrl ? <AvatarImage src={user.avatarUrl} alt="" /> : null}
      <AvatarFallback>{(user?.name ?? "?").trim().charAt(0).toUpperCase() || "?"}</AvatarFallback>
    </Avatar>
  );
}
