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

export interface DeleteMessageDialogProps {
  open: boolean;
  onCancel: () => void;
  onConfirm: () => void;
}

/** Asks before a message is deleted: it goes for every participant. */
export function DeleteMessageDialog({ open, onCancel, onConfirm }: DeleteMessageDialogProps) {
  const { t } = useTranslation();
  return (
    <AlertDialog open={open} onOpenChange={(next) => !next && onCancel()}>
      <AlertDialogContent data-slot="delete-message-dialog">
        <AlertDialogHeader>
          <AlertDialogTitle>{t("chat_page.messages.delete_dialog.title", "Excluir mensagem?")}</AlertDialogTitle>
          <AlertDialogDescription>
            {t("chat_page.messages.delete_dialog.description", "Esta ação não pode ser desfeita. A mensagem será apagada para todos os participantes.")}
          </AlertDialogDescription>
        </AlertDialogHeader>
        <AlertDialogFooter>
          <AlertDialogCancel>{t("chat_page.messages.delete_dialog.cancel", "Cancelar")}</AlertDialogCancel>
          <AlertDialogAction variant="destructive" onClick={onConfirm}>
            {t("chat_page.messages.delete_dialog.confirm", "Excluir")}
          </AlertDialogAction>
        </AlertDialogFooter>
      </AlertDialogContent>
    </AlertDialog>
  );
}
