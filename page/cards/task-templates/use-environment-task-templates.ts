// The template menu of an environment view: its items, and what choosing,
// editing, marking as default, repeating and deleting one do.
import { useTranslation } from "react-i18next";
import { useAuth } from "../../auth";
import { useEnterpriseRole, useOptionalEnterpriseContext } from "../../companies";
import { toast } from "../../core/ui";
import { serverIdOf } from "../card-record";
import { useTaskDetails } from "../task-context/task-details-context";
import { useSaveRecurrence } from "../recurrence/recurrence-api";
import { ruleOf } from "../recurrence/recurrence-form";
import type { RecurrenceForm, RecurrenceInfo } from "../recurrence/recurrence-rule";
import {
  getCardModelEditCard,
  useApplyCardModel,
  useCardModels,
  useClearDefaultCardModel,
  useDeleteCardModel,
  useSetDefaultCardModel,
} from "./card-model-api";
import type { CardModel } from "./card-model-record";
import { useQueryClient } from "@tanstack/react-query";

export interface TaskTemplateItem {
  id: number;
  name: string;
  icon: string | null;
  isDefault: boolean;
  recurrent: boolean;
  recurrentInfo: RecurrenceInfo | null;
  canManage: boolean;
}

export interface TaskTemplatesMenu {
  environmentName?: string | null;
  isLoading: boolean;
  items: TaskTemplateItem[];
  onSelect: (id: number) => void;
  onSelectBlank: () => void;
  onSetDefault?: (id: number) => void;
  onSetVazioDefault?: () => void;
  onEdit?: (id: number) => void;
  onConfigureRecurrence?: (id: number, rule: RecurrenceForm) => void;
  onDelete?: (id: number) => void;
}

/** Owners and managers manage every template; a member only those they made. */
export function menuItemOf(model: CardModel, staff: boolean, userId: number | null): TaskTemplateItem {
  return {
    id: model.id,
    name: model.name,
    icon: model.icon ?? null,
    isDefault: model.is_default,
    recurrent: model.recurrent,
    recurrentInfo: model.recurrent_info ?? null,
    canManage: staff || (userId !== null && model.created_by === userId),
  };
}

export function useEnvironmentTaskTemplates(options: {
  environmentId?: number | null;
  environmentName?: string | null;
  openBlank: () => void;
  enabled?: boolean;
}): { templates?: TaskTemplatesMenu; onMainClick: () => void } {
  const { environmentId, environmentName, openBlank, enabled = true } = options;
  const { t } = useTranslation();
  const tr = (key: string, fallback: string) => t(key, { defaultValue: fallback });
  const client = useQueryClient();
  const { user } = useAuth();
  const company = useOptionalEnterpriseContext()?.enterprise;
  const role = useEnterpriseRole(company ? String(company.id) : undefined);
  const staff = role.isOwner || role.isManager;
  const userId = serverIdOf((user as { id?: unknown } | null)?.id) ?? null;
  const { openTask } = useTaskDetails();
  const models = useCardModels(environmentId, enabled);
  const apply = useApplyCardModel();
  const setDefault = useSetDefaultCardModel();
  const clearDefault = useClearDefaultCardModel();
  const remove = useDeleteCardModel();
  const saveRecurrence = useSaveRecurrence();

  if (!environmentId) return { onMainClick: openBlank };

  const templates: TaskTemplatesMenu = {
    environmentName,
    isLoading: models.isLoading,
    items: (models.data ?? []).map((model) => menuItemOf(model, staff, userId)),
    onSelect: (id) =>
      apply.mutate(
        { id, environment_id: environmentId },
        {
          onSuccess: (cards) => {
            const first = cards[0];
            if (first?.uuid) openTask(first.uuid, first.title ?? undefined);
            toast.success(tr("template_applied", "Tarefa criada a partir do modelo"));
          },
          onError: () => toast.error(tr("template_apply_error", "Erro ao aplicar o modelo")),
        },
      ),
    onSelectBlank: openBlank,
    onEdit: (id) => {
      getCardModelEditCard(id).then(
        (card) => {
          if (card.uuid) openTask(card.uuid, card.title ?? undefined);
        },
        () => toast.error(tr("template_edit_error", "Erro ao abrir o editor do modelo")),
      );
    },
    onConfigureRecurrence: (id, rule) =>
      saveRecurrence.mutate(ruleOf(rule, { cardType: "model", id, environmentId }), {
        onSuccess: () => {
          void client.invalidateQueries({ queryKey: ["card-models"] });
          toast.success(tr("recurrence_saved", "Recorrência configurada com sucesso."));
        },
        onError: () => toast.error(tr("recurrence_error", "Erro ao configurar recorrência")),
      }),
    onDelete: (id) => remove.mutate(id, { onSuccess: () => toast.success(tr("template_deleted", "Modelo excluído")) }),
    ...(staff
      ? {
          onSetDefault: (id: number) => setDefault.mutate(id),
          onSetVazioDefault: () => clearDefault.mutate(environmentId),
        }
      : {}),
  };
  return { templates, onMainClick: openBlank };
}
