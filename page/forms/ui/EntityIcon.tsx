import { getInitialLetter, getLetterColor } from "../../core/components";
import { cn } from "../../core/ui";

const SIZES = {
  xs: "size-3 text-[8px]",
  sm: "size-4 text-[10px]",
  md: "size-6 text-sm",
  lg: "size-8 text-lg",
} as const;

export interface EntityIconProps {
  name: string;
  photo?: string | null;
  color?: string | null;
  size?: keyof typeof SIZES;
  shape?: "circle" | "square";
  className?: string;
}

/** A column's or an environment's small mark: its emoji, else a shape in its colour or its initial's. */
export function EntityIcon({ name, photo, color, size = "md", shape = "circle", className }: EntityIconProps) {
  const round = shape === "circle" ? "rounded-full" : "rounded-md";
  if (photo)
    return (
      <span data-slot="entity-icon" aria-hidden className={cn("inline-flex shrink-0 items-center justify-center leading-none", SIZES[size], className)}>
        {photo}
      </span>
    );
  return (
    <span
      data-slot="entity-icon"
      aria-hidden
      className={cn("inline-block shrink-0", SIZES[size], round, className)}
      style={{ backgroundColor: color || getLetterColor(getInitialLetter(name).toUpperCase()) }}
    />
  );
}
