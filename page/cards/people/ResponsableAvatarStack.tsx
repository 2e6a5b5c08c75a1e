import { UserAvatarStack } from "../../core/components";
import type { Responsable } from "./responsible-entries";

export interface ResponsableAvatarStackProps {
  users: readonly Responsable[];
  ringClass?: string;
  disabled?: boolean;
  asButtons?: boolean;
  size?: "sm" | "md";
}

/** A card's responsible people as overlapping avatars; as buttons they are marked so a tile's click does not open the card. */
export function ResponsableAvatarStack({ users, ringClass, disabled = false, asButtons = false, size = "sm" }: ResponsableAvatarStackProps) {
  return (
    <UserAvatarStack
      users={users.map((r) => ({ ...r, ...(r.user ?? {}) }))}
      size={size}
      disabled={disabled}
      asButtons={asButtons}
      {...(ringClass ? { ringClass } : {})}
    />
  );
}
