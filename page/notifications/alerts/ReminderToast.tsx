import { Bell, X } from "lucide-react";
import { i18n } from "../../core/translations";
import { toast } from "../../core/ui/toast";
import { snoozeNotificationReminder } from "../preferences/preferences-api";
import { navigateFromNotification } from "./delivery";

const REMINDER_ID = "notification-master-reminder";

/** The persistent reminder the service sends while the user receives no notifications. */
export function showReminderToast(companyUuid: string | undefined): void {
  const settings = () => {
    toast.dismiss(REMINDER_ID);
    if (companyUuid) navigateFromNotification(`/c/${companyUuid}/profile/profile-user?tab=notifications`);
  };
  const snooze = () => {
    toast.dismiss(REMINDER_ID);
    snoozeNotificationReminder().then(
      () => toast.success(i18n.t("notifications.reminder_snoozed", "Não vamos te lembrar disso pelas próximas 2 semanas.")),
      () => toast.error(i18n.t("notifications.reminder_snooze_error", "Não foi possível adiar o lembrete. Tente de novo.")),
    );
  };
  toast.custom(
    () => (
      <div
        role="button"
        tabIndex={0}
        onClick={settings}
        onKeyDown={(event) => {
          if (event.key === "Enter" || event.key === " ") settings();
        }}
        className="flex w-[400px] cursor-pointer gap-3 rounded-xl border bg-background p-4 shadow-lg"
      >
        <Bell className="mt-0.5 size-5 shrink-0 text-amber-500" aria-hidden="true" />
        <div className="flex min-w-0 flex-1 flex-col gap-2">
          <div className="flex items-start justify-between gap-2">
            <p className="font-medium">{i18n.t("notifications.reminder_title", "Você não está recebendo notificações")}</p>
            <button
              type="button"
              aria-label={i18n.t("notifications.reminder_dismiss", "Fechar lembrete")}
              onClick={(event) => {
                event.stopPropagation();
                toast.dismiss(REMINDER_ID);
              }}
              className="rounded p-0.5 text-muted-foreground hover:bg-muted"
            >
              <X className="size-4" aria-hidden="true" />
            </button>
          </div>
          <p className="text-sm text-muted-foreground">{i18n.t("notifications.reminder_hint", "Ajuste as notificações para ser notificado quando receber uma mensagem.")}</p>
          <div className="flex items-center gap-3">
            <button type="button" className="rounded-md bg-primary px-3 py-1.5 text-sm text-primary-foreground" onClick={(event) => (event.stopPropagation(), settings())}>
              {i18n.t("notifications.manage_settings", "Gerenciar configurações")}
            </button>
            <button type="button" className="text-sm underline" onClick={(event) => (event.stopPropagation(), snooze())}>
              {i18n.t("notifications.snooze_reminder", "Lembrar mais tarde")}
            </button>
          </div>
        </div>
      </div>
    ),
    { id: REMINDER_ID, duration: Infinity, unstyled: true },
  );
}
