import { useTranslation } from "react-i18next";
import { useDialog } from "../../core/boot/dialog-context";
import { Button } from "../../core/ui";
import { useEnvironmentContext, useEnvironmentPermission } from "../../environments";
import { WP_DISTRIBUTION_DIALOG, WpDistributionDialog } from "./WpDistributionDialog";
import { WP_NOTIFICATION_DIALOG, WpNotificationModeDialog } from "./WpNotificationModeDialog";
import { readWpSettings } from "./wp-settings";
import { DISTRIBUTION_CHOICES, NOTIFICATION_CHOICES } from "./wp-settings-texts";

/** The WhatsApp settings of the current environment: lead distribution and who is notified; owners edit them. */
export function EnvironmentWhatsAppSettings() {
  const { t } = useTranslation();
  const { environment } = useEnvironmentContext();
  const { canManageEnvironment } = useEnvironmentPermission();
  const { openDialog } = useDialog();
  const settings = readWpSettings(environment);
  const distribution = DISTRIBUTION_CHOICES[settings.distribution];
  const notification = NOTIFICATION_CHOICES[settings.notificationMode];

  return (
    <div className="flex flex-col gap-4">
      <SettingBlock
        title={t("wp_distribution_title", "Distribuição automática de atendimentos")}
        description={t("wp_distribution_description", "Como os leads do WhatsApp serão atribuídos automaticamente.")}
        value={t(distribution.key, distribution.label)}
        onEdit={canManageEnvironment ? () => openDialog(WP_DISTRIBUTION_DIALOG) : undefined}
      />
      <SettingBlock
        title={t("wp_notification_title", "Notificação de mensagens do WhatsApp")}
        description={t("wp_notification_description", "Quem recebe som, notificação do sistema e sino quando um lead manda mensagem.")}
        value={t(notification.key, notification.label)}
        onEdit={canManageEnvironment ? () => openDialog(WP_NOTIFICATION_DIALOG) : undefined}
      />
      <WpDistributionDialog />
      <WpNotificationModeDialog />
    </div>
  );
}

function SettingBlock({ title, description, value, onEdit }: { title: string; description: string; value: string; onEdit?: () => void }) {
  const { t } = useTranslation();
  return (
    <section className="flex items-start justify-between gap-4 rounded-lg border p-4" aria-label={title}>
      <div>
        <h3 className="font-medium">{title}</h3>
        <p className="text-sm text-muted-foreground">{description}</p>
        <p className="mt-2 text-sm font-medium" data-testid="wp-setting-value">
          {value}
        </p>
      </div>
      {onEdit && (
        <Button variant="outline" size="sm" onClick={onEdit}>
          {t("edit_text", "Editar")}
        </Button>
      )}
    </section>
  );
}
