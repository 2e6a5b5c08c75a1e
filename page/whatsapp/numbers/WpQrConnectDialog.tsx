import { useTranslation } from "react-i18next";
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, Spinner, toast } from "../../core/ui";
import { qrLifetime } from "./qr-cycle";
import { useQrPairing } from "./useQrPairing";

type Id = string | number;

export interface WpQrConnectDialogProps {
  id: Id;
  reconnect: boolean;
  onClose: () => void;
}

/** Pairs, or re-pairs, one number by the QR code the phone scans. */
export function WpQrConnectDialog({ id, reconnect, onClose }: WpQrConnectDialogProps) {
  const { t } = useTranslation();
  const connected = (message?: string) => {
    toast.success(message ?? t(reconnect ? "wpp_reconnected_success" : "connected_whatsapp_successfully", reconnect ? "WhatsApp reconectado com sucesso" : "WhatsApp conectado com sucesso"));
    onClose();
  };
  const { state, retry } = useQrPairing(id, reconnect, connected);
  const title = reconnect ? t("wpp_reconnect_whatsapp", "Reconectar WhatsApp") : t("wpp_connect_whatsapp", "Conectar WhatsApp");

  let body;
  if (state.failed) {
    body = (
      <div className="flex flex-col gap-2 text-center" data-testid="wp-qr-failed">
        <DialogTitle>{reconnect ? t("wpp_reconnect_failed_title", "Falha ao reconectar") : t("wpp_connect_failed_title", "Não foi possível conectar")}</DialogTitle>
        <DialogDescription>
          {reconnect
            ? t("wpp_reconnect_failed_desc", "Não conseguimos restaurar a sessão nem gerar um QR Code para este número.")
            : t("wpp_connect_failed_desc", "Não conseguimos gerar o QR Code para este número.")}
        </DialogDescription>
        <p className="text-sm text-destructive">
          {state.failureText
            ? t("qr_code_not_available", state.failureText)
            : (state.qrError ?? t("wpp_qr_generation_failed", "Não foi possível gerar o QR Code. Verifique se o número já não está conectado no celular e tente novamente."))}
        </p>
        <DialogFooter className="mt-2">
          <Button variant="outline" onClick={onClose}>
            {t("wpp_close", "Fechar")}
          </Button>
          <Button onClick={retry}>{t("wpp_try_again", "Tentar novamente")}</Button>
        </DialogFooter>
      </div>
    );
  } else if (state.reconnecting) {
    body = (
      <Waiting
        title={t("wpp_reconnecting_title", "Reconectando WhatsApp")}
        description={t("wpp_reconnecting_desc", "Estamos tentando restaurar a sessão deste número sem precisar escanear o QR Code.")}
        status={t("wpp_reconnecting", "Reconectando...")}
      />
    );
  } else if (!state.qr) {
    body = (
      <Waiting
        title={t("wpp_connect_whatsapp", "Conectar WhatsApp")}
        description={
          state.autoReconnectFailed
            ? t("wpp_auto_reconnect_failed_desc", "Não foi possível reconectar automaticamente. Vamos parear pelo QR Code.")
            : t("wpp_preparing_qr", "Estamos preparando o QR Code para conectar este número.")
        }
        status={t("wpp_generating_qr", "Gerando QR Code...")}
      />
    );
  } else {
    const lifetime = qrLifetime(state.count);
    body = (
      <div className="flex flex-col items-center gap-3 text-center">
        <DialogHeader>
          <DialogTitle>{title}</DialogTitle>
          <DialogDescription>
            {state.autoReconnectFailed
              ? t("wpp_auto_reconnect_failed_scan", "Não foi possível reconectar automaticamente. Escaneie o QR Code abaixo com o seu celular para reconectar este número.")
              : t("wpp_scan_qr_desc", "Escaneie o QR Code abaixo com o seu celular para conectar.")}
          </DialogDescription>
        </DialogHeader>
        <div className="relative">
          <img key={state.qr} src={state.qr} alt={t("wpp_qr_alt", "QR Code do WhatsApp")} className="size-56 animate-in fade-in" data-count={state.count} />
          {state.badge && (
            <span className="absolute -top-2 left-1/2 -translate-x-1/2 rounded-full bg-emerald-600 px-2 py-0.5 text-xs text-white" role="status">
              {t("wpp_qr_updated", "QR Code Atualizado")}
            </span>
          )}
        </div>
        <div className="w-full">
          <p className="text-sm text-muted-foreground" data-testid="wp-qr-footer">
            {state.restarting ? (
              <>
                {t("wpp_restarting_session", "Reiniciando sessão")}...
              </>
            ) : (
              <>
                {t("wpp_updating_in", "Atualizando em")} <span data-testid="wp-qr-seconds">{state.secondsLeft}s</span>
              </>
            )}
          </p>
          <div className="mt-1 h-1 w-full overflow-hidden rounded bg-muted">
            <div className="h-full bg-emerald-600 transition-[width] duration-1000 ease-linear" style={{ width: `${Math.min(100, (state.secondsLeft / lifetime) * 100)}%` }} />
          </div>
        </div>
      </div>
    );
  }

  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent className="sm:max-w-md" aria-describedby={undefined} data-testid="wp-qr-dialog">
        {body}
      </DialogContent>
    </Dialog>
  );
}

function Waiting({ title, description, status }: { title: string; description: string; status: string }) {
  return (
    <div className="flex flex-col items-center gap-3 text-center">
      <DialogHeader>
        <DialogTitle>{title}</DialogTitle>
        <DialogDescription>{description}</DialogDescription>
      </DialogHeader>
      <Spinner className="size-8" />
      <p className="text-sm text-muted-foreground">{status}</p>
    </div>
  );
}
