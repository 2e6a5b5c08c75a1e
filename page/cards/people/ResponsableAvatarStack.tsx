import { UserAvatarStack } from "../../core/components";
import type { Responsable } from "./responsible-entries";

export interface ResponsableAvatarStackProps {
  users: readonly Responsable[];
  ringClass?: string;
  disabled?: boolean;
  asButtons?: boolean;
  size?: "sm" | "md";
  /** The names' tooltips drawn as their triggers stand closed, without the tooltips (a tile before it is pointed at). */
  closedTooltips?: boolean;
}

/** A card's responsible people as overlapping avatars; as buttons they are marked so a tile's click does not open the card. */
export function ResponsableAvatarStack({ users, ringClass, disabled = false, asButtons = false, size = "sm", closedTooltips = false }: ResponsableAvatarStackProps) {
  return (
    <UserAvatarStack
      users={users.map((r) => ({ ...r, ...(r.user ?? {}) }))}
      size={size}
      disabled={disabled}
      asButtons={asButtons}
      closedTooltips={closedTooltips}
      {...(ringClass ? { ringClass } : {})}
    />
  );
}
