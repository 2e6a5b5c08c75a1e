import { useTranslation } from "react-i18next";
import {
  AlertDialog,
  AlertDialogAction,
  AlertDialogCancel,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
} from "../../core/ui/alert-dialog";

export interface DndScheduledConfirmDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onConfirm: () => void;
}

/** Asked before turning do-not-disturb off while the schedule holds it on. */
export function DndScheduledConfirmDialog({ open, onOpenChange, onConfirm }: DndScheduledConfirmDialogProps) {
  const { t } = useTranslation();
  return (
    <AlertDialog open={open} onOpenChange={onOpenChange}>
      <AlertDialogContent>
        <AlertDialogHeader>
          <AlertDialogTitle>{t("dnd_scheduled_confirm_title", "Não Perturbe agendado")}</AlertDialogTitle>
          <AlertDialogDescription>
            {t(
              "dnd_scheduled_confirm_description",
              "Você está em um período de \"Não perturbe agendado\", isso vai ativar as notificações e a presença em todo o site, tem certeza que deseja ativá-las?",
            )}
          </AlertDialogDescription>
        </AlertDialogHeader>
        <AlertDialogFooter>
          <AlertDialogCancel>{t("cancel", "Cancelar")}</AlertDialogCancel>
          <AlertDialogAction
            onClick={() => {
              onConfirm();
              onOpenChange(false);
            }}
          >
            {t("dnd_scheduled_confirm_button", "Confirmar")}
          </AlertDialogAction>
        </AlertDialogFooter>
      </AlertDialogContent>
    </AlertDialog>
  );
}
