import type { QueryKey } from "@tanstack/react-query";
import { LabelChips } from "./LabelChips";
import type { ListShape } from "./label-caches";
import { placementsOf, type LabelCardActive } from "./label-records";
import { useCardLabels } from "./use-card-labels";
import { lazyPart } from "../../core/boot/lazy-named";

// The search panel loads when first opened.
const LabelSearchPanel = lazyPart(() => import("./LabelSearchPanel"), "LabelSearchPanel");

export interface IncludeTagsInlineProps {
  card_id: number | string;
  listTagsActive: readonly LabelCardActive[] | null | undefined;
  hideRemove?: boolean;
  targetQueryKeys?: readonly QueryKey[];
  enabled?: boolean;
  targetListShape?: ListShape;
  environmentId?: number | null;
}

/** The label picker without a trigger, for list cells and subtask rows that hold it in their own popover. */
export function IncludeTagsInline({
  card_id,
  listTagsActive,
  hideRemove = false,
  targetQueryKeys = [],
  enabled = true,
  targetListShape = "nested",
  environmentId,
}: IncludeTagsInlineProps) {
  const placements = placementsOf(listTagsActive);
  const logic = useCardLabels({
    card_id,
    listTagsActive: placements,
    targetQueryKeys,
    targetListShape,
    enabled,
    ...(environmentId !== undefined ? { environmentId } : {}),
  });
  return (
    <div data-slot="include-tags-inline" className="flex w-[300px] flex-col">
      <LabelChips className="border-b p-2" placements={placements} {...(!hideRemove ? { onRemove: logic.removeLabel } : {})} />
      <LabelSearchPanel logic={logic} placements={placements} capitaliseNames={false} />
    </div>
  );
}
