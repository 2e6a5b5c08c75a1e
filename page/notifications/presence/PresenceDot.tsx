import { cn } from "../../core/ui/cn";

export type PresenceStatus = "online" | "absent" | "offline";

export interface PresenceDotProps {
  status: string | null | undefined;
  isExternal?: boolean;
  className?: string;
  /** Classes of the offline dot's fill (the background it sits on). */
  offlineClassName?: string;
  /** Outline colour of the triangle of a connected company's user. */
  outlineColor?: string;
  size?: number;
}

export const presenceOf = (status: string | null | undefined): PresenceStatus => (status === "online" || status === "absent" ? status : "offline");

/** The user's own presence as shown on their avatar: offline in do-not-disturb. */
export const ownPresence = (user: { dnd?: boolean | null; status?: string | null } | null | undefined): PresenceStatus =>
  user?.dnd ? "offline" : user?.status ? presenceOf(user.status) : "online";

const FILL: Record<PresenceStatus, string> = { online: "#10b981", absent: "#f59e0b", offline: "transparent" };

/** The presence mark on an avatar: a dot, or a small triangle for someone of a connected company. */
export function PresenceDot({ status, isExternal = false, className, offlineClassName, outlineColor = "white", size = 10 }: PresenceDotProps) {
  const shown = presenceOf(status);
  if (isExternal) {
    return (
      <svg role="img" aria-label={shown} data-presence={shown} width={size} height={size} viewBox="0 0 10 10" className={className}>
        <polygon
          points="5,0.8 9.4,9.2 0.6,9.2"
          fill={FILL[shown]}
          stroke={shown === "offline" ? "#9ca3af" : outlineColor}
          strokeWidth={shown === "offline" ? 1.6 : 0.8}
        />
      </svg>
    );
  }
  return (
    <span
      role="img"
      aria-label={shown}
      data-presence={shown}
      className={cn(
        "inline-block size-2.5 rounded-full ring-2 ring-background",
        shown === "online" && "bg-emerald-500",
        shown === "absent" && "bg-amber-500",
        shown === "offline" && cn("border-2 border-gray-400 bg-background", offlineClassName),
        className,
      )}
    />
  );
}
