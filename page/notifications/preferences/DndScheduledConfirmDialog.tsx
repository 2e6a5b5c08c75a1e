import { useTranslation } from "react-i18next";
import { ConfirmAlert } from "../../core/ui/alert-dialog";

export interface DndScheduledConfirmDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onConfirm: () => void;
}

/** Asked before turning do-not-disturb off while the schedule holds it on. */
export function DndScheduledConfirmDialog({ open, onOpenChange, onConfirm }: DndScheduledConfirmDialogProps) {
  const { t } = useTranslation();
  return (
    <ConfirmAlert
      open={open}
      onOpenChange={onOpenChange}
      title={t("dnd_scheduled_confirm_title", "Não Perturbe agendado")}
      description={t(
        "dnd_scheduled_confirm_description",
        "Você está em um período de \"Não perturbe agendado\", isso vai ativar as notificações e a presença em todo o site, tem certeza que deseja ativá-las?",
      )}
      cancelText={t("cancel", "Cancelar")}
      confirmText={t("dnd_scheduled_confirm_button", "Confirmar")}
      onConfirm={onConfirm}
    />
  );
}
