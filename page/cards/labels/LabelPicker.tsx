import type { QueryKey } from "@tanstack/react-query";
import { Plus } from "lucide-react";
import { useState, type CSSProperties } from "react";
import { useTranslation } from "../../core/translations";
import { cn, Popover, PopoverContent, PopoverTrigger } from "../../core/ui";
import { LabelChips } from "./LabelChips";
import { drawablePlacements, placementsOf, type LabelCardActive } from "./label-records";
import { useCardLabels } from "./use-card-labels";
import { lazyPart } from "../../core/boot/lazy-named";

// The search panel loads when first opened.
const LabelSearchPanel = lazyPart(() => import("./LabelSearchPanel"), "LabelSearchPanel");

export interface LabelPickerProps {
  card_id: number | string;
  listTagsActive: readonly LabelCardActive[] | null | undefined;
  tagsWrapperClassName?: string;
  tagsContainerStyle?: CSSProperties;
  disableHover?: boolean;
  hideAddButton?: boolean;
  hideRemove?: boolean;
  targetQueryKeys?: readonly QueryKey[];
  enabled?: boolean;
  disabled?: boolean;
  environmentId?: number | null;
  /** Task details shown as a modal keep the popover modal too. */
  modal?: boolean;
}

/** The labels of a card with the popover that places, removes and creates them (task details, list cells). */
export function LabelPicker({
  card_id,
  listTagsActive,
  tagsWrapperClassName,
  tagsContainerStyle,
  disableHover = false,
  hideAddButton = false,
  hideRemove = false,
  targetQueryKeys = [],
  enabled = true,
  disabled = false,
  environmentId,
  modal = false,
}: LabelPickerProps) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const placements = placementsOf(listTagsActive);
  const logic = useCardLabels({
    card_id,
    listTagsActive: placements,
    targetQueryKeys,
    enabled: enabled && open,
    ...(environmentId !== undefined ? { environmentId } : {}),
  });
  const hasChips = drawablePlacements(placements).length > 0;
  const chips = (
    <div className={cn("ml-auto flex max-w-[60%] justify-end", tagsWrapperClassName)} style={tagsContainerStyle}>
      <LabelChips
        className="justify-end"
        placements={placements}
        {...(!hideRemove && !disabled ? { onRemove: logic.removeLabel } : {})}
      />
    </div>
  );
  if (hideAddButton) return hasChips ? chips : null;
  if (disabled && !hasChips) return <span className="cursor-default text-sm text-gray-400 select-none">{t("empty_text", "Vazio")}</span>;
  if (disabled) return chips;

  const emptyTrigger = disableHover ? (
    <span className="inline-flex h-7 items-center gap-1 rounded-full border px-2.5 text-xs opacity-0 group-hover:opacity-100 focus-visible:opacity-100">
      <Plus className="size-3.5" aria-hidden="true" />
      {t("add", "Adicionar")}
    </span>
  ) : (
    <span className="group/label inline-flex items-center gap-1 text-sm text-gray-500">
      <span className="group-hover/label:hidden">{t("empty_text", "Vazio")}</span>
      <span className="hidden items-center gap-1 group-hover/label:inline-flex">
        <Plus className="size-4" aria-hidden="true" />
        {t("add", "Adicionar")}
      </span>
    </span>
  );

  return (
    <Popover open={open} onOpenChange={setOpen} modal={modal}>
      <PopoverTrigger asChild>
        {/* not a <button>: the chips inside carry their own remove buttons */}
        <div
          role="button"
          tabIndex={0}
          data-slot="label-picker-trigger"
          onKeyDown={(event) => {
            if (event.key !== "Enter" && event.key !== " ") return;
            event.preventDefault();
            setOpen(true);
          }}
          className="group flex w-full min-w-0 cursor-pointer items-center justify-end text-left outline-none focus-visible:ring-2 focus-visible:ring-vorn/30"
        >
          {hasChips ? chips : emptyTrigger}
        </div>
      </PopoverTrigger>
      <PopoverContent className="w-[300px] p-0" align="end" onPointerDownOutside={() => setOpen(false)}>
        <LabelSearchPanel logic={logic} placements={placements} capitaliseNames />
      </PopoverContent>
    </Popover>
  );
}
