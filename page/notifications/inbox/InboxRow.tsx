import { MoreHorizontal } from "lucide-react";
import { useTranslation } from "react-i18next";
import { currentDateLocale } from "../../core/translations";
import { cn } from "../../core/ui/cn";
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from "../../core/ui/dropdown-menu";
import { notificationLook } from "./notification-icons";
import type { NotificationRecord } from "./records";
import { notificationBody, notificationTitle } from "./texts";
import { formatWireTime } from "../../core/time";

export interface InboxRowProps {
  notification: NotificationRecord;
  onOpen: (n: NotificationRecord) => void;
  onMarkRead: (n: NotificationRecord) => void;
  onArchive: (n: NotificationRecord) => void;
  onUnarchive: (n: NotificationRecord) => void;
}

export function formatNotificationDate(text: string | null | undefined, pattern = "dd/MM/yyyy HH:mm"): string {
  return formatWireTime(text, pattern, currentDateLocale());
}

export function InboxRow({ notification: n, onOpen, onMarkRead, onArchive, onUnarchive }: InboxRowProps) {
  const { t } = useTranslation();
  const look = notificationLook(n);
  const Icon = look.icon;
  return (
    <div
      role="button"
      tabIndex={0}
      data-notification-id={n.id}
      data-unread={n.verified ? undefined : ""}
      onClick={() => onOpen(n)}
      onKeyDown={(event) => {
        if (event.key === "Enter") onOpen(n);
      }}
      className={cn("group flex cursor-pointer gap-3 rounded-lg px-3 py-3 text-left transition hover:bg-muted/70", !n.verified && "bg-indigo-50 dark:bg-indigo-950/40")}
    >
      <span className="mt-0.5 flex size-9 shrink-0 items-center justify-center rounded-full" style={{ background: look.background, color: look.foreground }}>
        <Icon className="size-4" aria-hidden="true" />
      </span>
      <div className="min-w-0 flex-1">
        <div className="flex items-start gap-2">
          {!n.verified && <span data-slot="unread-dot" aria-hidden="true" className="mt-1.5 size-2 shrink-0 rounded-full bg-indigo-500" />}
          <p className="min-w-0 flex-1 truncate text-sm font-medium">{notificationTitle(n)}</p>
          <DropdownMenu>
            <DropdownMenuTrigger asChild>
              <button
                type="button"
                aria-label={t("more_options", "Mais opções")}
                onClick={(event) => event.stopPropagation()}
                className="rounded p-0.5 text-muted-foreground opacity-70 hover:bg-muted hover:opacity-100"
              >
                <MoreHorizontal className="size-4" aria-hidden="true" />
              </button>
            </DropdownMenuTrigger>
            <DropdownMenuContent align="end" onClick={(event) => event.stopPropagation()}>
              {n.notification_type !== "enterprise" && <DropdownMenuItem onSelect={() => onOpen(n)}>{t("open_text", "Abrir")}</DropdownMenuItem>}
              {!n.verified && <DropdownMenuItem onSelect={() => onMarkRead(n)}>{t("mark_as_read", "Marcar como lida")}</DropdownMenuItem>}
              {n.archived ? (
                <DropdownMenuItem onSelect={() => onUnarchive(n)}>{t("unarchive", "Desarquivar")}</DropdownMenuItem>
              ) : (
                <DropdownMenuItem onSelect={() => onArchive(n)}>{t("archive", "Arquivar")}</DropdownMenuItem>
              )}
            </DropdownMenuContent>
          </DropdownMenu>
        </div>
        <p className="mt-0.5 line-clamp-2 text-sm text-muted-foreground">{notificationBody(n)}</p>
        <p className="mt-1 text-xs text-muted-foreground/80">{formatNotificationDate(n.created_at)}</p>
      </div>
    </div>
  );
}
