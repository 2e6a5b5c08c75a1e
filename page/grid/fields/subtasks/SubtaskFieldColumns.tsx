// The custom-field columns of a card's subtask table: the chooser, the column
// names and each subtask's cells.
import { useQueryClient } from "@tanstack/react-query";
import { Columns3 } from "lucide-react";
import { useTranslation } from "react-i18next";
import type { SubtaskFieldCellsProps, SubtaskFieldsProps } from "../../../cards";
import { Button, DropdownMenu, DropdownMenuCheckboxItem, DropdownMenuContent, DropdownMenuLabel, DropdownMenuTrigger, Tooltip, TooltipContent, TooltipTrigger } from "../../../core/ui";
import { InlineFieldCell } from "../inline/InlineFieldCell";
import { positiveId } from "../input-records";
import { InputTypeIcon } from "../InputTypeIcon";
import { useSubtaskColumns } from "./subtask-columns";

const CELL = "w-28 shrink-0";

export function SubtaskFieldChooser({ environmentId, parentId }: SubtaskFieldsProps) {
  const { t } = useTranslation();
  const { offered, shownIds, toggle } = useSubtaskColumns(environmentId, parentId);
  const label = t("subtask_columns", { defaultValue: "Colunas de campos" });
  return (
    <DropdownMenu>
      <Tooltip>
        <TooltipTrigger asChild>
          <DropdownMenuTrigger asChild>
            <Button type="button" variant="ghost" size="icon" className="size-7" aria-label={label}>
              <Columns3 className="size-4" />
            </Button>
          </DropdownMenuTrigger>
        </TooltipTrigger>
        <TooltipContent>{label}</TooltipContent>
      </Tooltip>
      <DropdownMenuContent align="end" data-slot="subtask-field-chooser" className="max-h-72 overflow-y-auto">
        <DropdownMenuLabel>{label}</DropdownMenuLabel>
        {offered.length === 0 && <p className="px-2 py-1 text-xs text-muted-foreground">{t("no_custom_fields_yet", { defaultValue: "Nenhum campo personalizado ainda." })}</p>}
        {offered.map((field) => (
          <DropdownMenuCheckboxItem
            key={field.id}
            checked={shownIds.has(field.id)}
            // picking one keeps the menu open for the next
            onSelect={(event) => event.preventDefault()}
            onCheckedChange={() => void toggle(field)}
          >
            <InputTypeIcon type={field.type} className="size-4" />
            {field.name}
          </DropdownMenuCheckboxItem>
        ))}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

export function SubtaskFieldHeader({ environmentId, parentId }: SubtaskFieldsProps) {
  const { shown } = useSubtaskColumns(environmentId, parentId);
  if (shown.length === 0) return null;
  return (
    <span data-slot="subtask-field-header" className="flex gap-1">
      {shown.map((field) => (
        <span key={field.id} className={`${CELL} flex items-center gap-1 truncate`} title={field.name}>
          <InputTypeIcon type={field.type} className="size-3.5 shrink-0" />
          <span className="truncate">{field.name}</span>
        </span>
      ))}
    </span>
  );
}

export function SubtaskFieldCells({ row, environmentId, parentId, canEdit }: SubtaskFieldCellsProps) {
  const client = useQueryClient();
  const { shown } = useSubtaskColumns(environmentId, parentId);
  const cardId = positiveId(row.id);
  if (shown.length === 0 || cardId === null) return null;
  return (
    <span data-slot="subtask-field-cells" className="flex gap-1">
      {shown.map((field) => (
        <InlineFieldCell
          key={field.id}
          field={field}
          inputs={row.inputs}
          card={{ id: cardId, uuid: typeof row.uuid === "string" ? row.uuid : null }}
          canEdit={canEdit}
          onSaved={() => void client.invalidateQueries({ queryKey: ["subtask", parentId] })}
          className={`${CELL} justify-end text-xs`}
          slot="subtask-field-cell"
        />
      ))}
    </span>
  );
}

