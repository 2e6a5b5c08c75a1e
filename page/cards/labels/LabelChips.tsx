import { TagBadge } from "../../core/components";
import { cn } from "../../core/ui";
import { chipsToShow, labelIdOf, type LabelCardActive } from "./label-records";

export interface LabelChipsProps {
  placements: readonly LabelCardActive[];
  /** Removes a placement; chips of placements still being saved do nothing. */
  onRemove?: (associationId: number, labelCardId: number) => void;
  /** At most this many chips, then "+n". */
  max?: number;
  className?: string;
}

/** The drawable labels of a card as coloured pills (board tiles, details, list rows). */
export function LabelChips({ placements, onRemove, max = Number.POSITIVE_INFINITY, className }: LabelChipsProps) {
  const { shown, more } = chipsToShow(placements, max);
  if (shown.length === 0) return null;
  return (
    <span data-slot="label-chips" className={cn("flex flex-wrap items-center gap-1", className)}>
      {shown.map((p) => {
        const labelId = labelIdOf(p) ?? 0;
        return (
          <TagBadge
            key={`${p.id}-${labelId}`}
            name={p.label_card!.name!}
            color={p.label_card!.color!}
            {...(onRemove ? { onRemove: () => onRemove(p.id, labelId) } : {})}
          />
        );
      })}
      {more > 0 && <span className="text-xs font-medium text-gray-500">+{more}</span>}
    </span>
  );
}
