import { useState } from "react";
import { appPlatform, authService, GoogleMark, rememberAuthReturn, startGoogleSignIn, useAuth } from "../../auth";
import { openExternal } from "../../desktop-bridge";
import { useTranslation } from "../../core/translations";
import { Button, ConfirmAlert, Tooltip, TooltipContent, TooltipTrigger, toast } from "../../core/ui";

/** Google counts as connected when listed, and also when the record carries no provider list at all. */
export function isGoogleConnected(providers: unknown): boolean {
  return !Array.isArray(providers) || providers.includes("google");
}

export function ConnectedAccounts() {
  const { t } = useTranslation();
  const { user, refreshCurrentUser } = useAuth();
  const [confirming, setConfirming] = useState(false);
  const providers = user?.social_providers;
  const connected = isGoogleConnected(providers);
  const onlyWayIn = user?.password_set === false && (!Array.isArray(providers) || providers.length <= 1);

  const connect = async () => {
    try {
      rememberAuthReturn("link");
      const address = await startGoogleSignIn(appPlatform);
      if (appPlatform === "desktop") await openExternal(address);
      else window.location.assign(address);
    } catch (failure) {
      toast.error(failure instanceof Error && failure.message ? failure.message : t("google_login_unavailable", "Login com Google indisponível no momento."));
    }
  };

  const disconnect = async () => {
    try {
      await authService.disconnectSocialProvider("google");
      await refreshCurrentUser();
      toast.success(t("google_disconnected", "Conta Google desconectada."));
    } catch (failure) {
      toast.error(failure instanceof Error && failure.message ? failure.message : t("google_disconnect_error", "Não foi possível desconectar a conta Google."));
    }
  };

  const disconnectButton = (
    <Button variant="outline" size="sm" disabled={onlyWayIn} onClick={() => setConfirming(true)}>
      {t("disconnect", "Desconectar")}
    </Button>
  );

  return (
    <section className="flex max-w-md flex-col gap-3">
      <div>
        <h2 className="font-medium text-foreground">{t("connected_accounts", "Contas conectadas")}</h2>
        <p className="text-sm text-muted-foreground">{t("connected_accounts_description", "Entre no Vorn com contas de outros serviços.")}</p>
      </div>
      <div className="flex items-center gap-3 rounded-xl border p-3">
        <GoogleMark className="size-6" />
        <div className="flex-1">
          <p className="text-sm font-medium">Google</p>
          <p className="text-xs text-muted-foreground">{t("google_connection_help", "Use sua conta Google para entrar sem senha.")}</p>
        </div>
        {!connected ? (
          <Button size="sm" onClick={() => void connect()}>
            {t("connect", "Conectar")}
          </Button>
        ) : onlyWayIn ? (
          <Tooltip>
            <TooltipTrigger asChild>
              <span tabIndex={0}>{disconnectButton}</span>
            </TooltipTrigger>
            <TooltipContent>{t("google_disconnect_needs_password", "Defina uma senha antes de desconectar — é a única forma de acesso à sua conta hoje.")}</TooltipContent>
          </Tooltip>
        ) : (
          disconnectButton
        )}
      </div>
      <ConfirmAlert
        open={confirming}
        onOpenChange={setConfirming}
        title={t("google_disconnect_title", "Desconectar do Google?")}
        description={t("google_disconnect_description", "Você não vai mais conseguir entrar com sua conta Google.")}
        cancelText={t("cancel", "Cancelar")}
        confirmText={t("disconnect", "Desconectar")}
        onConfirm={() => void disconnect()}
      />
    </section>
  );
}
