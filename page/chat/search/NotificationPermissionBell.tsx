import { BellRing } from "lucide-react";
import { useTranslation } from "react-i18next";
import { toast } from "../../core/ui/toast";
import { getNotificationPermission, requestNotificationPermission, useNotificationPermission } from "../../notifications";

/** Beside the search: asks for the notification permission while it is not granted. */
export function NotificationPermissionBell() {
  const { t } = useTranslation();
  const permission = useNotificationPermission(true);
  if (permission !== "denied" && permission !== "default") return null;
  const ask = async () => {
    await requestNotificationPermission();
    if ((await getNotificationPermission()) === "denied") {
      toast.error(t("chat_page.search.notifications_blocked", "Notificações bloqueadas! Clique no ícone de cadeado (🔒) na barra de endereço do navegador para ativá-las."));
    }
  };
  return (
    <button
      type="button"
      data-slot="notification-permission-bell"
      aria-label={t("chat_page.search.enable_notifications", "Ativar notificações")}
      title={t("chat_page.search.enable_notifications", "Ativar notificações")}
      onClick={() => void ask()}
      className="flex size-8 items-center justify-center rounded-full text-amber-500 transition hover:bg-muted"
    >
      <BellRing className="size-4" aria-hidden="true" />
    </button>
  );
}
