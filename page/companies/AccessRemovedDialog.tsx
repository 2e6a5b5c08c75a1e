import { ShieldAlert } from "lucide-react";
import { useTranslation } from "react-i18next";
import {
  AlertDialog,
  AlertDialogAction,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
} from "../core/ui/alert-dialog";

/** Told to a user who no longer belongs to the company; it cannot be dismissed, only acknowledged. */
export function AccessRemovedDialog({ open, onUnderstood }: { open: boolean; onUnderstood: () => void }) {
  const { t } = useTranslation();
  return (
    <AlertDialog open={open}>
      <AlertDialogContent data-slot="access-removed-dialog" onEscapeKeyDown={(event) => event.preventDefault()}>
        <AlertDialogHeader>
          <span className="mx-auto flex size-12 items-center justify-center rounded-full bg-red-50 text-red-600">
            <ShieldAlert className="size-6" aria-hidden="true" />
          </span>
          <AlertDialogTitle>{t("access_removed_title", "Acesso removido")}</AlertDialogTitle>
          <AlertDialogDescription>
            {t("access_removed_description", "Você não faz mais parte desta empresa. Você será redirecionado automaticamente.")}
          </AlertDialogDescription>
        </AlertDialogHeader>
        <AlertDialogFooter>
          <AlertDialogAction onClick={onUnderstood}>{t("understood_text", "Entendi")}</AlertDialogAction>
        </AlertDialogFooter>
      </AlertDialogContent>
    </AlertDialog>
  );
}
