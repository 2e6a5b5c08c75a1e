import { CalendarClock } from "lucide-react";
import { useMemo, useState } from "react";
import { createPortal } from "react-dom";
import { useNavigate, useParams, useSearchParams } from "react-router";
import { WorkspaceTabs } from "../../core/components/WorkspaceTabs";
import { i18n } from "../../core/translations";
import { AlertDialog, AlertDialogAction, AlertDialogCancel, AlertDialogContent, AlertDialogDescription, AlertDialogFooter, AlertDialogHeader, AlertDialogTitle } from "../../core/ui/alert-dialog";
import { Button } from "../../core/ui/button";
import { Empty, EmptyDescription, EmptyHeader, EmptyTitle } from "../../core/ui/empty";
import { Spinner } from "../../core/ui/feedback";
import { toast } from "../../core/ui/toast";
import type { ScheduledMessage } from "../api/chat-records";
import { useChatContext } from "../chat-context";
import { useChatChannel } from "../useChatWS";
import type { PushHandlerMap } from "../../core/push";
import { useChatHeaderSlots } from "../common/chat-header-slots";
import { ScheduledComposeDialog } from "./ScheduledComposeDialog";
import { ScheduledEditDialog } from "./ScheduledEditDialog";
import { ScheduledRow, st } from "./ScheduledRow";
import { sentMessages, waitingCount, waitingGroups } from "./scheduled-list";
import { SCHEDULED_ROOT, useDeleteScheduledMessage, useScheduledMessages, useSendScheduledNow } from "./scheduled-queries";
import { useQueryClient } from "@tanstack/react-query";

type Confirm = { kind: "cancel" | "send"; message: ScheduledMessage } | null;

/** The scheduled messages of one chat or of all chats: what waits, by day, and what already went out. */
export default function ChatScheduled() {
  const { enterprise_id: companyUuid = "", chat_id: routeChatId } = useParams();
  const [params] = useSearchParams();
  const navigate = useNavigate();
  const { chats } = useChatContext();
  const { tabsExtraEl, actionsEl } = useChatHeaderSlots();
  const chatIds = useMemo(() => Object.keys(chats), [chats]);
  const list = useScheduledMessages(routeChatId, routeChatId ? undefined : chatIds);
  const remove = useDeleteScheduledMessage();
  const sendNow = useSendScheduledNow();
  const queryClient = useQueryClient();
  // A schedule the service posts is told on the chat's channel: the lists follow it.
  const posted: PushHandlerMap = {
    "chat.message.sent": (payload: unknown) => {
      if ((payload as { data?: { scheduled_at?: unknown } } | null)?.data?.scheduled_at) void queryClient.invalidateQueries({ queryKey: [SCHEDULED_ROOT] });
    },
  };
  useChatChannel(routeChatId ? chats[routeChatId]?.ws_channel?.name : undefined, posted);
  const [editing, setEditing] = useState<ScheduledMessage | null>(null);
  const [composing, setComposing] = useState(false);
  const [confirm, setConfirm] = useState<Confirm>(null);
  const tab = params.get("tab") === "sent" ? "sent" : "scheduled";
  const messages = list.data ?? [];
  const now = new Date();
  const language = i18n.language || "pt-BR";
  const base = routeChatId ? `/c/${companyUuid}/chat/${routeChatId}/scheduled` : `/c/${companyUuid}/chat/scheduled`;
  const chatOf = (message: ScheduledMessage) => chats[String(message.chat_id ?? routeChatId ?? "")];
  const count = waitingCount(messages);

  const confirmed = async () => {
    if (!confirm) return;
    const { kind, message } = confirm;
    setConfirm(null);
    try {
      if (kind === "cancel") await remove.mutateAsync(message.id);
      else await sendNow.mutateAsync(message.id);
      toast.success(kind === "cancel" ? st("toast.cancelled", "Mensagem agendada cancelada") : st("toast.sent", "Mensagem enviada"));
    } catch {
      toast.error(kind === "cancel" ? st("toast.cancel_error", "Erro ao cancelar mensagem agendada") : st("toast.send_error", "Erro ao enviar mensagem"));
    }
  };

  const rowFor = (message: ScheduledMessage) => (
    <ScheduledRow
      key={`${message.schedule_status}-${message.id}`}
      message={message}
      chat={chatOf(message)}
      now={now}
      onSendNow={() => setConfirm({ kind: "send", message })}
      onEdit={() => setEditing(message)}
      onCancel={() => setConfirm({ kind: "cancel", message })}
      onOpen={() => navigate(`/c/${companyUuid}/chat/${message.chat_id ?? routeChatId}/messages?jumpTo=${encodeURIComponent(message.id)}`)}
    />
  );

  const groups = tab === "scheduled" ? waitingGroups(messages, now, language, st) : [];
  const sent = tab === "sent" ? sentMessages(messages) : [];
  const empty = tab === "scheduled" ? groups.length === 0 : sent.length === 0;

  return (
    <div data-slot="chat-scheduled" className="flex min-h-0 flex-1 flex-col overflow-y-auto px-4 py-4 lg:px-6">
      {tabsExtraEl
        ? createPortal(
            <WorkspaceTabs
              ariaLabel={st("tabs.label", "Mensagens agendadas")}
              items={[
                { key: "scheduled", label: st("tabs.scheduled", "Programadas"), badge: count > 0 ? count : undefined },
                { key: "sent", label: st("tabs.sent", "Enviado") },
              ]}
              activeKey={tab}
              onSelect={(key) => navigate(`${base}?tab=${key}`)}
            />,
            tabsExtraEl,
          )
        : null}
      {actionsEl && routeChatId
        ? createPortal(
            <Button size="sm" onClick={() => setComposing(true)}>
              <CalendarClock className="size-4" aria-hidden="true" />
              {st("compose.button", "Agendar mensagem")}
            </Button>,
            actionsEl,
          )
        : null}
      {list.isLoading ? (
        <div className="flex flex-1 items-center justify-center">
          <Spinner className="size-6" />
        </div>
      ) : empty ? (
        <Empty>
          <EmptyHeader>
            <EmptyTitle>{tab === "scheduled" ? st("empty.scheduled", "Nenhuma mensagem agendada.") : st("empty.sent", "Nenhuma mensagem enviada.")}</EmptyTitle>
            <EmptyDescription>
              {tab === "scheduled"
                ? st("empty.scheduled_desc", "Agende mensagens para enviar automaticamente no horário certo.")
                : st("empty.sent_desc", "As mensagens agendadas que já saíram aparecem aqui.")}
            </EmptyDescription>
          </EmptyHeader>
        </Empty>
      ) : tab === "scheduled" ? (
        <div className="mx-auto grid w-full max-w-3xl gap-5">
          {groups.map((group) => (
            <section key={group.title} data-slot="scheduled-day" className="grid gap-2">
              <h2 className="text-xs font-semibold tracking-wide text-muted-foreground uppercase">{group.title}</h2>
              <ul className="grid gap-2">{group.messages.map(rowFor)}</ul>
            </section>
          ))}
        </div>
      ) : (
        <ul data-slot="scheduled-sent" className="mx-auto grid w-full max-w-3xl gap-1">
          {sent.map(rowFor)}
        </ul>
      )}
      {editing ? <ScheduledEditDialog message={editing} onClose={() => setEditing(null)} /> : null}
      {composing && routeChatId ? <ScheduledComposeDialog chatId={routeChatId} onClose={() => setComposing(false)} /> : null}
      <AlertDialog open={confirm !== null} onOpenChange={(open) => (open ? undefined : setConfirm(null))}>
        <AlertDialogContent>
          <AlertDialogHeader>
            <AlertDialogTitle>{confirm?.kind === "cancel" ? st("confirm_cancel.title", "Cancelar mensagem agendada") : st("confirm_send.title", "Enviar agora")}</AlertDialogTitle>
            <AlertDialogDescription>
              {confirm?.kind === "cancel"
                ? st("confirm_cancel.description", "Tem certeza que deseja cancelar esta mensagem agendada? Esta ação não pode ser desfeita.")
                : st("confirm_send.description", "Esta mensagem será enviada imediatamente. Deseja continuar?")}
            </AlertDialogDescription>
          </AlertDialogHeader>
          <AlertDialogFooter>
            <AlertDialogCancel>{st("confirm.back", "Voltar")}</AlertDialogCancel>
            <AlertDialogAction variant={confirm?.kind === "cancel" ? "destructive" : "default"} onClick={() => void confirmed()}>
              {confirm?.kind === "cancel" ? st("confirm_cancel.action", "Cancelar mensagem") : st("confirm_send.action", "Enviar agora")}
            </AlertDialogAction>
          </AlertDialogFooter>
        </AlertDialogContent>
      </AlertDialog>
    </div>
  );
}
