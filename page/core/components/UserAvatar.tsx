import { useState, type CSSProperties, type ReactNode } from "react";
import { cn, Tooltip, TooltipContent, TooltipTrigger } from "../ui";
import { getInitialLetter, getLetterColor, hexToRgba, NO_LETTER_COLOR, paletteEntryFor } from "./avatar-palette";
import { resolveIdentity } from "./identity";
import { useMemberLookup } from "./member-lookup";

export type AvatarSize = "xs" | "sm" | "md" | "lg" | "xl" | "2xl" | "3xl" | "4xl" | "full";

const SIZE_LOOK: Record<AvatarSize, string> = {
  xs: "size-5 text-[9px]",
  sm: "size-6 text-[10px]",
  md: "size-8 text-xs",
  lg: "size-10 text-[15px]",
  xl: "size-12 text-lg",
  "2xl": "size-16 text-2xl",
  "3xl": "size-20 text-3xl",
  "4xl": "size-28 text-[42px]",
  full: "aspect-square w-full text-4xl",
};

export interface UserAvatarProps {
  user?: unknown;
  extraSources?: unknown[];
  size?: AvatarSize;
  color?: string;
  variant?: "solid" | "soft";
  icon?: ReactNode;
  disableTooltip?: boolean;
  /**
   * Drawn as its tooltip's trigger stands closed, without the tooltip: for
   * views that draw many avatars (a board's tiles) and mount the live one once
   * the avatar's card is pointed at. A tooltip costs each avatar some fifteen
   * components and a second render as it mounts.
   */
  closedTooltip?: boolean;
  skipIdentityLookup?: boolean;
  className?: string;
  children?: ReactNode;
}

/** The colours an avatar paints, as CSS variables so the dark look can switch pairs. */
function paintOf(color: string | undefined, variant: "solid" | "soft", base: string | null, letter: string): CSSProperties {
  if (color) {
    return variant === "solid"
      ? ({ "--av-bg": color, "--av-text": "#ffffff", "--av-bg-dark": color, "--av-text-dark": "#ffffff" } as CSSProperties)
      : ({ "--av-bg": hexToRgba(color, 0.2), "--av-text": color, "--av-bg-dark": hexToRgba(color, 0.2), "--av-text-dark": color } as CSSProperties);
  }
  const letterColor = getLetterColor(letter);
  const entry = paletteEntryFor(base ?? (letterColor === NO_LETTER_COLOR ? "#4b5563" : letterColor));
  return {
    "--av-bg": entry.light.bg,
    "--av-text": entry.light.text,
    "--av-bg-dark": entry.dark.bg,
    "--av-text-dark": entry.dark.text,
  } as CSSProperties;
}

/** A user's or company's round picture, or its initial on its palette colour. */
export function UserAvatar({
  user,
  extraSources = [],
  size = "md",
  color,
  variant = "solid",
  icon,
  disableTooltip = false,
  closedTooltip = false,
  skipIdentityLookup = false,
  className,
  children,
}: UserAvatarProps) {
  const first = resolveIdentity(user, ...extraSources);
  const members = useMemberLookup(skipIdentityLookup ? null : first.id);
  const identity = members.length ? resolveIdentity(user, ...extraSources, ...members) : first;
  const letter = getInitialLetter(identity.letter, identity.name);
  const [brokenPhoto, setBrokenPhoto] = useState<string | null>(null);
  const photo = identity.photo && identity.photo !== brokenPhoto ? identity.photo : null;

  const withTooltip = !disableTooltip && Boolean(identity.name);
  const circle = (
    <span
      data-slot="user-avatar"
      {...(withTooltip && closedTooltip ? CLOSED_TOOLTIP : {})}
      style={paintOf(color, variant, identity.color, letter)}
      className={cn(
        "relative inline-flex shrink-0 items-center justify-center overflow-hidden rounded-full font-bold select-none",
        "bg-(--av-bg) text-(--av-text) dark:bg-(--av-bg-dark) dark:text-(--av-text-dark)",
        SIZE_LOOK[size],
        className,
      )}
    >
      {icon ?? letter}
      {photo && (
        <img
          src={photo}
          alt={identity.name}
          className="absolute inset-0 size-full object-cover"
          onError={() => setBrokenPhoto(photo)}
        />
      )}
      {children}
    </span>
  );
  if (!withTooltip || closedTooltip) return circle;
  return (
    <Tooltip>
      <TooltipTrigger asChild>{circle}</TooltipTrigger>
      <TooltipContent>{identity.name}</TooltipContent>
    </Tooltip>
  );
}

const CLOSED_TOOLTIP = { "data-state": "closed" } as const;

export function UserAvatarPlain(props: UserAvatarProps) {
  return <UserAvatar {...props} skipIdentityLookup />;
}

export interface AvatarCircleProps {
  color?: string;
  letter?: string;
  name?: string;
  photoUrl?: string | null;
  size?: AvatarSize;
  variant?: "solid" | "soft";
  disableTooltip?: boolean;
  className?: string;
}

export function AvatarCircle({ color, letter, name, photoUrl, size = "sm", variant, disableTooltip = false, className }: AvatarCircleProps) {
  return (
    <UserAvatar
      user={{ name, letter, photo: photoUrl ?? undefined }}
      color={color}
      size={size}
      variant={variant}
      disableTooltip={disableTooltip}
      skipIdentityLookup
      className={className}
    />
  );
}

export interface UserAvatarStackProps {
  users: unknown[];
  size?: AvatarSize;
  max?: number;
  ringClass?: string;
  asButtons?: boolean;
  disabled?: boolean;
  /** Every tooltip drawn as its trigger stands closed, without the tooltip (see `UserAvatar`). */
  closedTooltips?: boolean;
  className?: string;
}

/** Overlapping avatars with a "+N" counter for the rest. */
export function UserAvatarStack({
  users,
  size = "sm",
  max = 3,
  ringClass = "ring-2 ring-white dark:ring-(--d2)",
  asButtons = false,
  disabled = false,
  closedTooltips = false,
  className,
}: UserAvatarStackProps) {
  if (users.length === 0) return null;
  const shown = users.slice(0, max);
  const rest = users.slice(max);
  const restLook = cn("inline-flex items-center justify-center rounded-full bg-gray-200 font-semibold text-gray-700", SIZE_LOOK[size], ringClass);
  const wrap = (key: string, node: ReactNode) =>
    asButtons ? (
      <button
        key={key}
        type="button"
        disabled={disabled}
        data-task-tab-trigger="true"
        className={cn("-ml-1.5 rounded-full first:ml-0", disabled && "cursor-not-allowed opacity-80")}
      >
        {node}
      </button>
    ) : (
      <span key={key} className="-ml-1.5 rounded-full first:ml-0">
        {node}
      </span>
    );
  return (
    <div data-slot="user-avatar-stack" className={cn("flex items-center", className)}>
      {shown.map((user, index) => wrap(String(index), <UserAvatar user={user} size={size} className={ringClass} closedTooltip={closedTooltips} />))}
      {rest.length > 0 && wrap("rest", closedTooltips ? <span data-slot="tooltip-trigger" {...CLOSED_TOOLTIP} className={restLook}>+{rest.length}</span> : (
        <Tooltip>
          <TooltipTrigger asChild>
            <span className={restLook}>+{rest.length}</span>
          </TooltipTrigger>
          <TooltipContent className="whitespace-pre-line">
            {rest.map((user) => resolveIdentity(user).name).join("\n")}
          </TooltipContent>
        </Tooltip>
      ))}
    </div>
  );
}
