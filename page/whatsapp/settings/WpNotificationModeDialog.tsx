import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useDialog } from "../../core/boot/dialog-context";
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from "../../core/ui";
import { useEnvironmentContext } from "../../environments";
import { ChoiceList } from "./ChoiceList";
import { useSaveWpSetting } from "./useSaveWpSetting";
import { NOTIFICATION_MODES, readWpSettings, updateEnvironmentNotificationMode, type WpNotificationMode } from "./wp-settings";
import { NOTIFICATION_CHOICES } from "./wp-settings-texts";

export const WP_NOTIFICATION_DIALOG = "environment-wp-notification-mode";

/** Who hears of a lead's message in the environment. */
export function WpNotificationModeDialog() {
  const { activeDialog } = useDialog();
  // The body mounts on each opening, so it starts from the environment's current mode.
  return activeDialog === WP_NOTIFICATION_DIALOG ? <NotificationDialogBody /> : null;
}

function NotificationDialogBody() {
  const { t } = useTranslation();
  const { closeDialog } = useDialog();
  const { environment } = useEnvironmentContext();
  const [mode, setMode] = useState<WpNotificationMode>(() => readWpSettings(environment).notificationMode);
  const save = useSaveWpSetting<WpNotificationMode>(
    updateEnvironmentNotificationMode,
    (value) => ({ wp_notification_mode: value }),
    t("wp_notification_saved", "Notificação de leads atualizada."),
  );

  return (
    <Dialog open onOpenChange={(next) => !next && !save.isPending && closeDialog()}>
      <DialogContent className="max-w-lg">
        <DialogHeader>
          <DialogTitle>{t("wp_notification_title", "Notificação de mensagens do WhatsApp")}</DialogTitle>
          <DialogDescription>
            {t("wp_notification_dialog_description", "Quem é avisado (som, notificação do sistema e sino) quando um lead manda mensagem.")}
          </DialogDescription>
        </DialogHeader>
        <ChoiceList
          name="wp-notification-mode"
          value={mode}
          disabled={save.isPending}
          onChange={setMode}
          choices={NOTIFICATION_MODES.map((value) => ({
            value,
            label: t(NOTIFICATION_CHOICES[value].key, NOTIFICATION_CHOICES[value].label),
            description: NOTIFICATION_CHOICES[value].description,
          }))}
        />
        <p className="text-xs text-muted-foreground">Cada pessoa ainda pode silenciar os leads na própria conta, em Perfil › Notificações.</p>
        <DialogFooter>
          <Button variant="outline" disabled={save.isPending} onClick={() => closeDialog()}>
            {t("cancel_text", "Cancelar")}
          </Button>
          <Button disabled={save.isPending} onClick={() => save.mutate(mode)}>
            {save.isPending ? t("saving_text", "Salvando...") : t("save_text", "Salvar")}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
