import { Bell } from "lucide-react";
import { useEffect } from "react";
import { useTranslation } from "react-i18next";
import { useInviteActions } from "../../companies";
import { InboxEmpty } from "./InboxPanel";
import { InvitesList } from "./InvitesList";

/** The page of pending company invitations. */
export default function NotificationsPage() {
  const { t } = useTranslation();
  const { invites, isLoading } = useInviteActions();
  const title = t("my_notifications", "Minhas notificações");
  useEffect(() => {
    document.title = `${title} | Vorn`;
  }, [title]);
  return (
    <div className="mx-auto flex w-full max-w-3xl flex-col gap-6 p-6">
      <header className="flex items-center gap-3">
        <span className="flex size-10 items-center justify-center rounded-full bg-muted">
          <Bell className="size-5" aria-hidden="true" />
        </span>
        <h1 className="text-2xl font-semibold">{title}</h1>
      </header>
      <InvitesList withInviter />
      {!isLoading && invites.length === 0 && <InboxEmpty />}
    </div>
  );
}
