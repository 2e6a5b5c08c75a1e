// The one save of the panel's rows and chips: the card update (with the
// question about subtasks when the due date moves before theirs), answering
// whether it went through. Refusals show the service's reason.
import { useCallback } from "react";
import { i18n } from "../../core/translations/translations";
import { useAuth } from "../../auth";
import { showForbiddenToast } from "../../companies";
import type { Card } from "../card-record";
import { useDueDateCascade } from "../due-dates/useDueDateCascade";
import { useUpdateCardMutation } from "../update/use-update-card";
import type { CardUpdateVariables } from "../update/card-update";

export function useSaveCard(card: Card | undefined, cardId: number | string, canEdit: boolean) {
  const { user } = useAuth();
  const update = useUpdateCardMutation(card?.id ?? cardId, {}, card?.uuid ?? null);
  const { withCascade, cascadeDialog } = useDueDateCascade();
  const { mutateAsync } = update;

  const save = useCallback(
    async (variables: CardUpdateVariables): Promise<boolean> => {
      if (!canEdit || !user || !card || String(card.id) !== String(cardId)) return false;
      const dueChanged = variables.dueDate !== undefined;
      try {
        await withCascade((extra) => mutateAsync({ ...variables, ...extra, ...(dueChanged ? { invalidateQueryKeys: [["cards-per-day"]] } : {}) }));
        return true;
      } catch (error) {
        showForbiddenToast(error, i18n.t("no_permission", "Sem permissão"));
        return false;
      }
    },
    [canEdit, user, card, cardId, withCascade, mutateAsync],
  );
  return { save, cascadeDialog };
}
