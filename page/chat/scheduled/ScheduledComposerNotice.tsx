import { CalendarClock, X } from "lucide-react";
import { Link, useParams } from "react-router";
import { i18n } from "../../core/translations";
import { chatTabPath } from "../common/chat-paths";
import { useScheduledMessages } from "./scheduled-queries";
import { useScheduledNotice } from "./scheduled-notice";
import { isWaiting } from "./scheduled-time";

/** Over the composer while the chat has a message waiting to be sent, until closed. */
export function ScheduledComposerNotice({ chatId }: { chatId: string }) {
  const { enterprise_id: companyUuid = "" } = useParams();
  const { dismissed, dismissNotice } = useScheduledNotice();
  const { data } = useScheduledMessages(chatId);
  const now = new Date();
  if (dismissed.has(chatId) || !data?.some((message) => isWaiting(message, now))) return null;
  return (
    <div data-slot="scheduled-notice" className="flex items-center gap-2 border-b px-3 py-1.5 text-xs text-muted-foreground">
      <CalendarClock className="size-3.5" aria-hidden="true" />
      <span>{i18n.t("chat_page.compose_schedule.created", "Mensagem agendada criada.")}</span>
      <Link to={chatTabPath(companyUuid, chatId, "scheduled")} className="font-medium text-vorn hover:underline">
        {i18n.t("chat_page.compose_schedule.view_scheduled", "Ver agendadas")}
      </Link>
      <span className="flex-1" />
      <button
        type="button"
        aria-label={i18n.t("close", "Fechar")}
        onClick={() => dismissNotice(chatId)}
        className="flex size-5 items-center justify-center rounded hover:bg-muted"
      >
        <X className="size-3" aria-hidden="true" />
      </button>
    </div>
  );
}
