// The right end of every view's toolbar (board, list, calendar, charts): from
// role "complete_access" "Personalizar", from role "edit" "Novo" with the
// environment's task templates beside it. Mounted by every view, it also reads
// the environment's "Ocultar campos vazios" into the shared interface state
// that the card body follows.
import { Plus } from "lucide-react";
import { useEffect } from "react";
import { useTranslation } from "react-i18next";
import { openCreateTaskDialog, TaskTemplatesSplitButton, useEnterprise, useEnvironmentTaskTemplates } from "../../cards";
import { cn } from "../../core/ui";
import { useEnvironmentContext, useEnvironmentPermission } from "../../environments";
import { useEmptyFieldsFlag } from "../data/empty-fields";
import { PersonalizeButton } from "../settings";

export interface ViewToolbarActionsProps {
  /** What "Novo" opens for a blank task; the task creation dialog unless the view has its own. */
  onCreateBlank?: () => void;
  className?: string;
}

export function ViewToolbarActions({ onCreateBlank, className }: ViewToolbarActionsProps) {
  const { t } = useTranslation();
  const { hasMinPermission } = useEnvironmentPermission();
  const canCreate = hasMinPermission("edit");
  const { environment } = useEnvironmentContext();
  const openBlank = onCreateBlank ?? (() => openCreateTaskDialog());
  const { templates, onMainClick } = useEnvironmentTaskTemplates({
    environmentId: environment?.id,
    environmentName: environment?.name,
    openBlank,
    enabled: canCreate,
  });
  useEmptyFieldsIntoSharedState(environment?.id);

  return (
    <div data-slot="view-toolbar-actions" className={cn("ml-auto flex items-center gap-2", className)}>
      <PersonalizeButton />
      {canCreate && templates ? <TaskTemplatesSplitButton label={t("new_task", "Novo")} onClick={onMainClick} templates={templates} /> : null}
      {canCreate && !templates && (
        <button type="button" onClick={openBlank} className="bg-vorn flex h-8 items-center gap-1 rounded-lg px-3 text-sm font-medium text-white">
          <Plus className="size-4" aria-hidden="true" />
          {t("new_task", "Novo")}
        </button>
      )}
    </div>
  );
}

/** The environment's flag into `inputsEmpty` while a view shows; off again once no view does. */
function useEmptyFieldsIntoSharedState(environmentId: number | undefined) {
  const hidden = useEmptyFieldsFlag(environmentId).data?.hidden === true;
  const { dispatch } = useEnterprise();
  useEffect(() => dispatch({ type: "SET_INPUT_EMPTY", payload: hidden }), [dispatch, hidden]);
  useEffect(() => () => dispatch({ type: "SET_INPUT_EMPTY", payload: false }), [dispatch]);
}
