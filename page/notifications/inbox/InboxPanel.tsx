import { AnimatePresence, motion } from "motion/react";
import { Bell, X } from "lucide-react";
import { useMemo, useState, type UIEvent } from "react";
import { useTranslation } from "react-i18next";
import { useEnterpriseContext, useInviteActions } from "../../companies";
import { Button } from "../../core/ui/button";
import { cn } from "../../core/ui/cn";
import { Skeleton } from "../../core/ui/feedback";
import { useInboxPanel } from "./inbox-panel-context";
import { InboxRow } from "./InboxRow";
import { InvitesList } from "./InvitesList";
import {
  useArchiveAllNotifications,
  useArchiveNotification,
  useNotificationsInfinite,
  useUnarchiveAllNotifications,
  useUnarchiveNotification,
  useVerifyAllNotifications,
  useVerifyNotification,
} from "./notification-queries";
import { isChatSide, type InboxStatus } from "./records";
import { useOpenNotification } from "./useOpenNotification";

const LOAD_MORE_WITHIN_PX = 200;

/** "Nenhuma notificação encontrada." with the gently bobbing bell. */
export function InboxEmpty() {
  const { t } = useTranslation();
  return (
    <div className="flex flex-col items-center gap-2 px-6 py-12 text-center">
      <motion.span animate={{ y: [0, -4, 0] }} transition={{ duration: 2.6, repeat: Infinity, ease: "easeInOut" }}>
        <Bell className="size-10 text-muted-foreground" aria-hidden="true" />
      </motion.span>
      <p className="font-medium">{t("no_notifications_found", "Nenhuma notificação encontrada.")}</p>
      <p className="text-sm text-muted-foreground">{t("inbox_empty_description", "Você está em dia! Por enquanto não há nenhum convite ou notificação pendente.")}</p>
    </div>
  );
}

function NotificationList({ status }: { status: InboxStatus }) {
  const { t } = useTranslation();
  const { enterprise } = useEnterpriseContext();
  const query = useNotificationsInfinite(status, enterprise?.uuid, Boolean(enterprise));
  const { invites } = useInviteActions();
  const verify = useVerifyNotification();
  const verifyAll = useVerifyAllNotifications();
  const archive = useArchiveNotification();
  const unarchive = useUnarchiveNotification();
  const archiveAll = useArchiveAllNotifications();
  const unarchiveAll = useUnarchiveAllNotifications();
  const open = useOpenNotification();
  const rows = useMemo(() => (query.data?.pages ?? []).flatMap((page) => page.data).filter((n) => !isChatSide(n)), [query.data]);
  const unread = rows.filter((n) => !n.verified).length;

  const onScroll = (event: UIEvent<HTMLDivElement>) => {
    const list = event.currentTarget;
    if (list.scrollHeight - list.scrollTop - list.clientHeight <= LOAD_MORE_WITHIN_PX && query.hasNextPage && !query.isFetchingNextPage) void query.fetchNextPage();
  };

  return (
    <>
      <div className="flex items-center justify-end gap-2 px-4 pb-2">
        {status === "inbox" ? (
          <>
            {unread > 0 && (
              <Button size="sm" variant="ghost" disabled={verifyAll.isPending} onClick={() => verifyAll.mutate(enterprise?.id)}>
                {t("mark_all_as_read", "Marcar todas como lidas")}
              </Button>
            )}
            <Button size="sm" variant="ghost" disabled={archiveAll.isPending || rows.length === 0} onClick={() => archiveAll.mutate()}>
              {t("archive_all", "Arquivar todas")}
            </Button>
          </>
        ) : (
          <Button size="sm" variant="ghost" disabled={unarchiveAll.isPending || rows.length === 0} onClick={() => unarchiveAll.mutate()}>
            {t("unarchive_all", "Desarquivar todas")}
          </Button>
        )}
      </div>
      <div data-slot="inbox-list" className="min-h-0 flex-1 overflow-y-auto px-2 pb-4" onScroll={onScroll}>
        {query.isLoading ? (
          <div className="flex flex-col gap-2 px-2" aria-busy="true">
            <Skeleton className="h-16 w-full" />
            <Skeleton className="h-16 w-full" />
          </div>
        ) : (
          <div className="flex flex-col gap-1">
            {rows.map((n) => (
              <InboxRow
                key={n.id}
                notification={n}
                onOpen={open}
                onMarkRead={(row) => verify.mutate(row.id)}
                onArchive={(row) => archive.mutate(row.id)}
                onUnarchive={(row) => unarchive.mutate(row.id)}
              />
            ))}
            {query.isFetchingNextPage && <Skeleton className="mx-2 h-16" />}
          </div>
        )}
        {status === "inbox" && (
          <section className="mt-4 px-2">
            {invites.length > 0 && <h3 className="mb-2 text-sm font-semibold">{t("invites_text", "Convites")}</h3>}
            <InvitesList />
          </section>
        )}
        {!query.isLoading && rows.length === 0 && (status === "archived" ? (
          <p className="px-6 py-12 text-center text-sm text-muted-foreground">{t("no_archived_notifications", "Nenhuma notificação arquivada")}</p>
        ) : (
          invites.length === 0 && <InboxEmpty />
        ))}
      </div>
    </>
  );
}

function UnreadBadge() {
  const { enterprise } = useEnterpriseContext();
  const query = useNotificationsInfinite("inbox", enterprise?.uuid, Boolean(enterprise));
  const count = (query.data?.pages ?? []).flatMap((p) => p.data).filter((n) => !isChatSide(n) && !n.verified).length;
  if (count === 0) return null;
  return <span className="ml-1.5 rounded-full bg-red-500 px-1.5 text-xs font-semibold text-white">{count}</span>;
}

/** The inbox sliding in from the right of every company screen. */
export function InboxPanel() {
  const { t } = useTranslation();
  const { isOpen, close } = useInboxPanel();
  const [tab, setTab] = useState<InboxStatus>("inbox");
  return (
    <AnimatePresence>
      {isOpen && (
        <>
          <motion.div
            key="overlay"
            data-slot="inbox-overlay"
            className="fixed inset-0 z-40 bg-black/30"
            initial={{ opacity: 0 }}
            animate={{ opacity: 1 }}
            exit={{ opacity: 0 }}
            transition={{ duration: 0.2 }}
            onClick={close}
          />
          <motion.aside
            key="panel"
            role="dialog"
            aria-label={t("text_notification", "Notificações")}
            className="fixed inset-y-0 right-0 z-50 flex w-full flex-col bg-background text-foreground shadow-2xl md:w-[400px]"
            initial={{ x: "100%" }}
            animate={{ x: 0 }}
            exit={{ x: "100%" }}
            transition={{ type: "spring", damping: 30, stiffness: 300 }}
          >
            <header className="flex items-center justify-between px-4 pt-4 pb-3">
              <h2 className="text-lg font-semibold">{t("text_notification", "Notificações")}</h2>
              <Button size="icon" variant="ghost" aria-label={t("close", "Fechar")} onClick={close}>
                <X className="size-4" aria-hidden="true" />
              </Button>
            </header>
            <div role="tablist" className="flex gap-2 px-4 pb-3">
              {(["inbox", "archived"] as const).map((name) => (
                <button
                  key={name}
                  type="button"
                  role="tab"
                  aria-selected={tab === name}
                  onClick={() => setTab(name)}
                  className={cn("flex items-center rounded-full px-3 py-1 text-sm transition", tab === name ? "bg-foreground text-background" : "bg-muted text-muted-foreground hover:bg-muted/70")}
                >
                  {name === "inbox" ? t("inbox", "Caixa de entrada") : t("archived", "Arquivadas")}
                  {name === "inbox" && <UnreadBadge />}
                </button>
              ))}
            </div>
            <NotificationList key={tab} status={tab} />
          </motion.aside>
        </>
      )}
    </AnimatePresence>
  );
}
