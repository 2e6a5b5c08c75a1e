import { X } from "lucide-react";
import type { ReactNode } from "react";
import { i18n } from "../translations/translations";
import { cn } from "../ui";
import { hexToRgba } from "./avatar-palette";

export interface TagBadgeProps {
  name: string;
  color: string;
  icon?: ReactNode;
  onRemove?: () => void;
  onClick?: () => void;
  className?: string;
}

/** A coloured label pill. */
export function TagBadge({ name, color, icon, onRemove, onClick, className }: TagBadgeProps) {
  return (
    <span
      data-slot="tag-badge"
      onClick={onClick}
      style={{ backgroundColor: hexToRgba(color, 0.15), boxShadow: `inset 0 0 0 1px ${hexToRgba(color, 0.4)}` }}
      className={cn("inline-flex h-[26px] max-w-full items-center gap-1 rounded-full px-2.5 text-xs font-medium", onClick && "cursor-pointer", className)}
    >
      {icon}
      <span className="truncate">{name}</span>
      {onRemove && (
        <button
          type="button"
          onPointerDown={(event) => event.stopPropagation()}
          onClick={(event) => {
            event.stopPropagation();
            onRemove();
          }}
          style={{ ["--tag-hover" as string]: hexToRgba(color, 0.4) }}
          className="-mr-1 inline-flex size-5 items-center justify-center rounded-full text-gray-500 hover:bg-(--tag-hover) hover:text-gray-800"
        >
          <X className="size-3" aria-hidden="true" />
          <span className="sr-only">{i18n.t("remove", "Remover")}</span>
        </button>
      )}
    </span>
  );
}
