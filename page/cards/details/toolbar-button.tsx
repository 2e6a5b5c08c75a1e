// The round icon buttons of the details toolbar, and who may use its edits.
import type { ReactNode } from "react";
import { Button, Tooltip, TooltipContent, TooltipTrigger } from "../../core/ui";
import { ENVIRONMENT_ROLES, useEnvironmentPermission } from "../../environments";
import type { Card } from "../card-record";
import { useCardPermissions } from "../people/use-card-permissions";
import { useTaskDetails } from "../task-context/task-details-context";

export function ToolbarButton({ label, onClick, disabled, children }: { label: string; onClick?: () => void; disabled?: boolean; children: ReactNode }) {
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <Button type="button" variant="ghost" size="icon" aria-label={label} disabled={disabled} onClick={onClick} className="size-8 rounded-full">
          {children}
        </Button>
      </TooltipTrigger>
      <TooltipContent>{label}</TooltipContent>
    </Tooltip>
  );
}

/** Whether the toolbar's own edits are allowed: editing in the current environment, and the card not in the trash. */
export function useToolbarCanEdit(): boolean {
  const { isReadOnly } = useTaskDetails();
  const { hasMinPermission } = useEnvironmentPermission();
  return hasMinPermission(ENVIRONMENT_ROLES.EDIT_CONTENT) && !isReadOnly;
}

/**
 * Whether the open card's title may be renamed: as the toolbar's edits, but a
 * private task, which lives in no environment, by the person's role on it.
 */
export function useTitleCanEdit(card: Card | undefined): boolean {
  const toolbar = useToolbarCanEdit();
  const { isReadOnly } = useTaskDetails();
  const { isPrivate, canEditContent } = useCardPermissions(card);
  return isPrivate ? canEditContent && !isReadOnly : toolbar;
}

