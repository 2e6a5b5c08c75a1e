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
} from "../core/ui";

const ONE_UNSENT = "{{count}} alteração ainda não chegou ao servidor e será perdida se você sair agora.";
const MANY_UNSENT = "{{count}} alterações ainda não chegaram ao servidor e serão perdidas se você sair agora.";

interface SignOutConfirmProps {
  /** How many changes would be lost; null while nothing is asked. */
  unsent: number | null;
  onCancel: () => void;
  onConfirm: () => void;
}

/** Asked before a sign-out that would throw away changes the service has not confirmed yet. */
export function SignOutConfirm({ unsent, onCancel, onConfirm }: SignOutConfirmProps) {
  // never suspends the whole session tree for its texts: the defaults stand in until they load
  const { t } = useTranslation(undefined, { useSuspense: false });
  const count = unsent ?? 0;
  return (
    <AlertDialog open={unsent !== null} onOpenChange={(open) => !open && onCancel()}>
      <AlertDialogContent data-slot="sign-out-confirm">
        <AlertDialogHeader>
          <AlertDialogTitle>{t("sign_out_unsent_title", "Sair com alterações não enviadas?")}</AlertDialogTitle>
          <AlertDialogDescription>
            {t("sign_out_unsent_desc", {
              count,
              defaultValue: (count === 1 ? ONE_UNSENT : MANY_UNSENT).replace("{{count}}", String(count)),
            })}
          </AlertDialogDescription>
        </AlertDialogHeader>
        <AlertDialogFooter>
          <AlertDialogCancel>{t("sign_out_unsent_cancel", "Continuar conectado")}</AlertDialogCancel>
          <AlertDialogAction variant="destructive" onClick={onConfirm}>
            {t("sign_out_unsent_confirm", "Sair e descartar")}
          </AlertDialogAction>
        </AlertDialogFooter>
      </AlertDialogContent>
    </AlertDialog>
  );
}
