// The red strip over a card in the trash; people who may manage the
// environment can bring the card back or delete it for good from here.
import { useState } from "react";
import { i18n } from "../../core/translations/translations";
import { Button, ConfirmAlert } from "../../core/ui";
import { toast } from "../../core/ui/toast";
import { showForbiddenToast } from "../../companies";
import { useIsOnline } from "../../core/hooks";
import { getTrashDeleteConfirmCopy, trashFailureMessage, useDeleteTrashForever, useRestoreTrashItems } from "../../trash";
import { ENVIRONMENT_ROLES, useEnvironmentPermission } from "../../environments";
import { serverIdOf } from "../card-record";
import { useOpenCard } from "../task-context/open-card";
import { useTaskDetails } from "../task-context/task-details-context";

const t = (key: string, fallback: string) => i18n.t(key, fallback);
const translate = (key: string, options: Record<string, unknown>) => i18n.t(key, options);

export function DeletedCardBanner() {
  const { isReadOnly, closeTask } = useTaskDetails();
  const { card } = useOpenCard();
  const { hasMinPermission } = useEnvironmentPermission();
  const restore = useRestoreTrashItems();
  const destroy = useDeleteTrashForever();
  const [confirming, setConfirming] = useState(false);
  const online = useIsOnline();
  if (!isReadOnly) return null;

  const cardId = serverIdOf(card?.id);
  const copy = getTrashDeleteConfirmCopy(translate, "item", 1, card?.title ?? "");
  // restores and deletes need the service's answer: they wait for the connection
  const busy = restore.isPending || destroy.isPending || !online;
  const undo = () => {
    if (cardId === undefined) return;
    restore.mutate(
      { itemType: "card", items: [cardId] },
      {
        onSuccess: () => {
          toast.success(t("task_restored_successfully", "Tarefa restaurada com sucesso"));
          closeTask();
        },
        onError: (error) => {
          if (!showForbiddenToast(error)) toast.error(trashFailureMessage(error) ?? t("error_restoring_task", "Erro ao restaurar tarefa"));
        },
      },
    );
  };
  const deleteForever = () => {
    setConfirming(false);
    if (cardId === undefined) return;
    destroy.mutate(
      { itemType: "card", items: [cardId] },
      {
        onSuccess: () => {
          toast.success(t("task_deleted_permanently", "Tarefa excluída permanentemente"));
          closeTask();
        },
        onError: (error) => toast.error(trashFailureMessage(error) ?? t("error_deleting_item", "Erro ao excluir item")),
      },
    );
  };

  return (
    <div role="status" data-slot="deleted-card-banner" className="flex flex-wrap items-center gap-3 bg-red-600 px-4 py-2 text-sm text-white">
      <span className="min-w-0 flex-1">{t("task_deleted_banner", "Esta tarefa foi excluída e não é possível editá-la.")}</span>
      {hasMinPermission(ENVIRONMENT_ROLES.EDIT) && (
        <div className="flex gap-2">
          <Button type="button" size="sm" variant="secondary" disabled={busy} onClick={undo}>
            {t("undo_delete", "Desfazer exclusão")}
          </Button>
          <Button type="button" size="sm" variant="destructive" className="border border-white/60" disabled={busy} onClick={() => setConfirming(true)}>
            {t("delete_permanently", "Excluir permanentemente")}
          </Button>
        </div>
      )}
      <ConfirmAlert
        open={confirming}
        onOpenChange={setConfirming}
        title={copy.title}
        description={copy.description}
        cancelText={t("cancel_text", "Cancelar")}
        confirmText={t("delete_permanently", "Excluir permanentemente")}
        onConfirm={deleteForever}
      />
    </div>
  );
}
