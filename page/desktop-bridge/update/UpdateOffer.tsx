import { Loader2 } from "lucide-react";
import { useTranslation } from "react-i18next";
import { VornLogoAnimated } from "../../core/ui/brand";
import { Button } from "../../core/ui/button";
import { Dialog, DialogContent, DialogDescription, DialogTitle } from "../../core/ui/dialog";

export interface UpdateOfferProps {
  version: string | null;
  installing: boolean;
  onInstall: () => void;
}

/** The blocking offer of a downloaded update: it cannot be dismissed, only installed. */
export function UpdateOffer({ version, installing, onInstall }: UpdateOfferProps) {
  const { t } = useTranslation();
  return (
    <Dialog open>
      <DialogContent showCloseButton={false} onEscapeKeyDown={(event) => event.preventDefault()} onInteractOutside={(event) => event.preventDefault()} className="max-w-sm text-center">
        <div className="flex flex-col items-center gap-4">
          {installing ? <Loader2 className="size-10 animate-spin text-violet-500" aria-hidden="true" /> : <VornLogoAnimated className="h-10 w-auto" />}
          <DialogTitle>{installing ? t("updating", "Atualizando...") : t("update_available_title", "Nova atualização disponível!")}</DialogTitle>
          <span className="rounded-full bg-violet-100 px-3 py-0.5 text-xs font-medium text-violet-800">
            {t("version_label", "Versão")} {version}
          </span>
          <DialogDescription>
            {installing ? t("updating_desc", "O app vai reiniciar sozinho em instantes.") : t("update_available_desc", "Uma nova versão do Vorn já está pronta. Atualize para continuar usando o app.")}
          </DialogDescription>
          <Button className="w-full" disabled={installing} onClick={onInstall}>
            {installing ? (
              <>
                <Loader2 className="size-4 animate-spin" aria-hidden="true" />
                {t("updating", "Atualizando...")}
              </>
            ) : (
              t("update_now", "Atualizar agora")
            )}
          </Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}
