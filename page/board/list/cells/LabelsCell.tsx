// The card's labels on one line; a popover over the cell adds and removes them.
// The labels are the card's home environment's; people below role "edit" see none.
import { useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { IncludeTagsInline, LabelChips, placementsOf } from "../../../cards";
import { Popover, PopoverContent, PopoverTrigger } from "../../../core/ui";
import { useListQueryKeys } from "../list-query-context";
import type { ListRow } from "../list-row";
import { CellHoverActions } from "./CellHoverActions";
import { copyToClipboard } from "./copy-text";

export function LabelsCell({ row, canEdit }: { row: ListRow; canEdit: boolean }) {
  const { t } = useTranslation();
  const keys = useListQueryKeys(row.pipelineId);
  const [open, setOpen] = useState(false);
  const placements = useMemo(() => placementsOf(row.label_cards_active), [row.label_cards_active]);
  const targets = useMemo(() => (open ? keys() : []), [open, keys]);
  if (!canEdit) return null;
  const names = placements.map((p) => p.label_card?.name ?? "").filter(Boolean);
  return (
    <div data-slot="list-labels-cell" className="group/cell relative flex h-full w-full min-w-0 items-center">
      <Popover open={open} onOpenChange={setOpen}>
        <PopoverTrigger asChild>
          <button type="button" aria-label={t("labels_text", "Etiquetas")} className="flex h-full min-w-0 flex-1 items-center overflow-x-auto">
            <LabelChips className="flex-nowrap" placements={placements} />
          </button>
        </PopoverTrigger>
        <PopoverContent className="w-auto min-w-[300px] p-0" align="start">
          {row.id > 0 && (
            <IncludeTagsInline card_id={row.id} listTagsActive={placements} targetQueryKeys={targets} environmentId={row.defaultEnvironmentId} />
          )}
        </PopoverContent>
      </Popover>
      {names.length > 0 && !open && <CellHoverActions onCopy={() => void copyToClipboard(names.join(", "), t("tags_copied", "Tags copiadas!"))} />}
    </div>
  );
}
