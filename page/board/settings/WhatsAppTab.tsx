// The environment's WhatsApp lead settings as two entries: how leads are
// handed out and who is told of their messages. Editing opens the
// application dialogs the WhatsApp feature serves under these names.
import { useTranslation } from "react-i18next";
import { useDialog } from "../../core/boot/dialog-context";
import { Button } from "../../core/ui";
import { useEnvironmentPermission, type Environment } from "../../environments";

export const WP_DISTRIBUTION_DIALOG = "environment-wp-distribution";
export const WP_NOTIFICATION_DIALOG = "environment-wp-notification-mode";

const DISTRIBUTION: Record<string, [string, string]> = {
  none: ["none_text", "Nenhuma"],
  round_robin: ["wp_dist_round_robin", "Rodízio"],
  selected_round_robin: ["wp_dist_selected_round_robin", "Rodízio entre pessoas selecionadas"],
  manual: ["wp_dist_manual", "Escolher pessoas"],
};
const NOTIFICATION: Record<string, [string, string]> = {
  responsible_only: ["wp_notify_responsible_only", "Só os responsáveis"],
  responsible_or_environment: ["wp_notify_responsible_or_environment", "Responsáveis, ou o ambiente todo"],
  off: ["wp_notify_off", "Desligado"],
};

function Entry({ title, description, current, dialog, canEdit }: { title: string; description: string; current: string; dialog: string; canEdit: boolean }) {
  const { t } = useTranslation();
  const { openDialog } = useDialog();
  return (
    <div className="flex items-start justify-between gap-3 rounded-lg border border-gray-200 p-3">
      <div className="flex flex-col gap-1">
        <p className="text-sm font-medium">{title}</p>
        <p className="text-xs text-gray-500">{description}</p>
        <p className="text-sm">{current}</p>
      </div>
      {canEdit && (
        <Button variant="outline" size="sm" onClick={() => openDialog(dialog)}>
          {t("edit_text", { defaultValue: "Editar" })}
        </Button>
      )}
    </div>
  );
}

export function WhatsAppTab({ environment }: { environment: Environment }) {
  const { t } = useTranslation();
  const { canManageEnvironment } = useEnvironmentPermission();
  const [distKey, distText] = DISTRIBUTION[String(environment.wp_distribution_type ?? "none")] ?? DISTRIBUTION.none!;
  const [notifyKey, notifyText] = NOTIFICATION[String(environment.wp_notification_mode ?? "responsible_only")] ?? NOTIFICATION.responsible_only!;
  return (
    <section className="flex flex-col gap-3">
      <Entry
        title={t("wp_distribution_title", { defaultValue: "Distribuição automática de atendimentos" })}
        description={t("wp_distribution_description", { defaultValue: "Como os leads do WhatsApp serão atribuídos automaticamente." })}
        current={t(distKey, { defaultValue: distText })}
        dialog={WP_DISTRIBUTION_DIALOG}
        canEdit={canManageEnvironment}
      />
      <Entry
        title={t("wp_notification_title", { defaultValue: "Notificação de mensagens do WhatsApp" })}
        description={t("wp_notification_description", { defaultValue: "Quem recebe som, notificação do sistema e sino quando um lead manda mensagem." })}
        current={t(notifyKey, { defaultValue: notifyText })}
        dialog={WP_NOTIFICATION_DIALOG}
        canEdit={canManageEnvironment}
      />
    </section>
  );
}
