import { Bell } from "lucide-react";
import { useTranslation } from "react-i18next";
import { useOptionalEnterpriseContext } from "../../companies";
import { useInboxPanel } from "./inbox-panel-context";
import { useUnreadNotificationsCount } from "./notification-queries";

/** The bell of the top bar: toggles the inbox, with a red dot while something is unread. */
export function InboxBellButton({ className }: { className?: string }) {
  const { t } = useTranslation();
  const { toggle, isOpen } = useInboxPanel();
  const company = useOptionalEnterpriseContext()?.enterprise;
  const unread = useUnreadNotificationsCount(company?.uuid);
  return (
    <button type="button" aria-label={t("text_notification", "Notificações")} aria-expanded={isOpen} onClick={toggle} className={className}>
      <Bell className="size-4" aria-hidden="true" />
      {unread > 0 && <span data-slot="inbox-unread-dot" className="absolute top-1 right-1.5 size-2 rounded-full bg-red-500" />}
    </button>
  );
}
