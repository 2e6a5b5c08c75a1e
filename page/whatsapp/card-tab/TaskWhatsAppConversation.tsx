import { AlertTriangle, MessageCircle, PhoneOff, Settings } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { useAuth } from "../../auth";
import { useTaskDetails, type TaskTabProps } from "../../cards";
import { useEnterpriseContext } from "../../companies";
import { Button, toast } from "../../core/ui";
import { hasMinRole, useEnvironmentsQuery } from "../../environments";
import { wpInitials } from "../api/wp-records";
import { useAllStandardMessages, useCardWpMessages, useCardWpStatus, useStartWpConversation, useWhatsAppNumbers } from "../api/wp-queries";
import { WP_MAX_TEXT_LENGTH } from "../composer/wp-limits";
import { ResolvedBar } from "../lead/LeadBars";
import { useConversationStatusControl } from "../lead/useConversationStatusControl";
import { useWpRealtime } from "../live/useWpRealtime";
import { formatPhone } from "../phone/format-phone";
import { serverMessages, type LocalSentMessages, type SentQuote } from "../thread/thread-merge";
import { useMarkWpConversationRead } from "../thread/useMarkWpConversationRead";
import { WpThreadBody } from "../thread/WpThreadBody";
import { cardWpState, showsNoReplyWarning, threadNumber } from "./card-wp-state";

function State({ icon, title, text, children }: { icon: React.ReactNode; title: string; text: string; children?: React.ReactNode }) {
  return (
    <div className="flex flex-col items-center gap-2 p-8 text-center" data-testid="wp-card-state">
      <span className="text-muted-foreground">{icon}</span>
      <p className="font-medium">{title}</p>
      <p className="max-w-sm text-sm text-muted-foreground">{text}</p>
      {children}
    </div>
  );
}

const STATUS_PILLS: Record<string, string> = { resolved: "Encerrada", waiting: "Aguardando" };

/** The card's WhatsApp conversation, or why there is none yet. */
export function TaskWhatsAppConversation({ cardId, environmentId, canWrite }: { cardId: number; environmentId: number; canWrite: boolean }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { enterprise } = useEnterpriseContext();
  const { user } = useAuth();
  const key = String(cardId);
  const thread = useCardWpMessages(cardId);
  const numbers = useWhatsAppNumbers();
  const pushed = useCardWpStatus(cardId);
  const start = useStartWpConversation();
  useAllStandardMessages();
  const [localSent, setLocalSent] = useState<LocalSentMessages>({});
  const [sentQuotes] = useState(() => ({ current: new Map<string, SentQuote>() }));
  const [first, setFirst] = useState("");

  const firstPage = thread.data?.pages[0];
  const data = firstPage?.data;
  const state = cardWpState(pushed, firstPage, thread.isSuccess);
  const phone = pushed?.phone || (typeof data?.contact?.phone === "string" ? data.contact.phone : "") || ((data as { phone?: string } | undefined)?.phone ?? "");
  const number = threadNumber(numbers.data ?? [], data?.number_id);
  const numberId = data?.number_id ?? number?.id;
  const conversationId = data?.conversation_id ?? undefined;
  const current = data?.conversations?.find((conversation) => conversation.is_current);
  const active = current?.status === "open" || current?.status === "waiting";
  const canReact = number?.provider === "waha" && number.status === "connected";
  const contactId = typeof data?.contact?.id === "string" ? data.contact.id : undefined;
  const attendantName = number?.send_attendant_name ? (user?.name?.trim() ?? null) : null;

  useWpRealtime({ enterpriseId: enterprise?.id ?? "", conversationId, cardId, environmentId });
  useMarkWpConversationRead(numberId, conversationId, { contactId });
  const status = useConversationStatusControl({ numberId, conversationId, cardId });

  if (state === "no_number") return <State icon={<PhoneOff className="size-8" />} title="Nenhum número cadastrado" text="Adicione um telefone ao card para conversar via WhatsApp." />;
  if (state === "no_wp_instance")
    return (
      <State icon={<Settings className="size-8" />} title="WhatsApp não configurado" text="Conecte um número WhatsApp nas configurações do ambiente para enviar mensagens.">
        <Button size="sm" variant="outline" onClick={() => void navigate(`/c/${enterprise?.uuid ?? ""}/settings/whatsapp`)}>
          Configurações
        </Button>
      </State>
    );
  if (state === "invalid")
    return <State icon={<AlertTriangle className="size-8" />} title="Número sem WhatsApp" text={phone ? `O número ${phone} não possui uma conta WhatsApp ativa.` : "Este número não possui uma conta WhatsApp ativa."} />;

  const sendFirst = () => {
    const text = first.trim();
    if (!text || !numberId || !phone || start.isPending) return;
    setFirst("");
    start.mutate({ numberId, cardId, message: text, phone }, { onError: (error) => toast.error((error as { message?: string }).message || "Erro ao iniciar conversa") });
  };

  const sides = serverMessages(thread.data?.pages).map((message) => message.side);
  const noReply = showsNoReplyWarning(state, thread.isSuccess, Boolean(thread.hasNextPage), sides);
  const contactName = typeof data?.contact?.name === "string" ? data.contact.name : "";
  const footer =
    state === "first_message" ? (
      <div className="flex flex-col gap-2 border-t p-3">
        <p className="flex gap-2 rounded-md bg-amber-50 p-2 text-xs text-amber-900 dark:bg-amber-950 dark:text-amber-200" role="note">
          <AlertTriangle className="size-4 shrink-0" aria-hidden />
          {t("wp_first_contact_warning", "Primeiro contato com esse número. Mensagens para quem nunca falou com você podem gerar bloqueio temporário e até banimento do seu número — evite envios em massa e textos genéricos.")}
        </p>
        <div className="flex gap-2">
          <textarea
            rows={1}
            className="field-sizing-content max-h-40 min-h-9 flex-1 resize-none rounded-md border bg-background px-3 py-2 text-sm"
            placeholder="Digite a primeira mensagem"
            aria-label="Digite a primeira mensagem"
            maxLength={WP_MAX_TEXT_LENGTH}
            value={first}
            disabled={!canWrite}
            onChange={(event) => setFirst(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === "Enter" && !event.shiftKey) {
                event.preventDefault();
                sendFirst();
              }
            }}
          />
          <Button type="button" aria-label="Enviar primeira mensagem" disabled={!canWrite || first.trim() === "" || start.isPending || !numberId} onClick={sendFirst}>
            Enviar
          </Button>
        </div>
      </div>
    ) : state === "valid" && current?.status === "resolved" ? (
      <ResolvedBar onReopen={status.handleReopen} disabled={status.isPending || !canWrite} />
    ) : undefined;

  return (
    <section className="flex h-[70vh] min-h-96 flex-col overflow-hidden rounded-lg border" aria-label="Conversa do card no WhatsApp">
      <header className="flex items-center gap-3 border-b px-3 py-2">
        <span className="flex size-8 items-center justify-center rounded-full bg-emerald-600 text-xs font-semibold text-white">{wpInitials(contactName)}</span>
        <div className="min-w-0 flex-1">
          <p className="truncate text-sm font-semibold">{contactName || "Conversa"}</p>
          {phone && <p className="text-xs text-muted-foreground">{formatPhone(phone)}</p>}
        </div>
        {current && (
          <span className="rounded-full bg-muted px-2 py-0.5 text-xs" data-testid="wp-card-conversation-status">
            {STATUS_PILLS[current.status] ?? "Aberta"}
          </span>
        )}
        {current && active && (
          <Button size="sm" variant="outline" disabled={!canWrite || status.isPending} onClick={status.handleEnd}>
            Finalizar conversa
          </Button>
        )}
        {current?.status === "resolved" && (
          <Button size="sm" variant="outline" disabled={!canWrite || status.isPending} onClick={status.handleReopen}>
            Reabrir conversa
          </Button>
        )}
      </header>
      <WpThreadBody
        key={key}
        selectionKey={key}
        thread={{
          data: thread.data,
          hasNextPage: thread.hasNextPage,
          isFetchingNextPage: thread.isFetchingNextPage,
          isSuccess: thread.isSuccess,
          fetchNextPage: async () => ({ hasNextPage: Boolean((await thread.fetchNextPage()).hasNextPage) }),
        }}
        numberId={numberId}
        conversationId={conversationId}
        contactName={contactName}
        canComment={canWrite}
        canReact={canReact}
        attendantName={attendantName}
        invalidation={{ cardId }}
        localSent={localSent}
        setLocalSent={setLocalSent}
        sentQuotes={sentQuotes}
        emojiAtCaret
        footer={footer}
        aboveComposer={
          noReply ? (
            <p className="mx-3 mb-1 flex gap-2 rounded-md bg-amber-50 p-2 text-xs text-amber-900 dark:bg-amber-950 dark:text-amber-200" role="note" data-testid="wp-no-reply-warning">
              <AlertTriangle className="size-4 shrink-0" aria-hidden />
              {t("wp_no_reply_warning", "Esse número ainda não respondeu. Insistir com quem não interagiu aumenta o risco de bloqueio temporário e, se houver denúncias, de banimento do seu número.")}
            </p>
          ) : undefined
        }
        empty={
          state === "first_message" ? (
            <li className="m-auto flex flex-col items-center gap-1 text-center text-sm text-muted-foreground">
              <MessageCircle className="size-8" aria-hidden />
              <span className="font-medium text-foreground">Inicie a conversa</span>
              {phone ? `Esta é a primeira mensagem para ${formatPhone(phone)}.` : "Envie a primeira mensagem para iniciar a conversa."}
            </li>
          ) : undefined
        }
      />
    </section>
  );
}

/** The tab as the task details mount it: the card's ids and whether the agent may write here. */
export function WhatsAppTaskTab(props: TaskTabProps) {
  const { isReadOnly } = useTaskDetails();
  const { enterprise } = useEnterpriseContext();
  const environments = useEnvironmentsQuery(enterprise?.id);
  const environment = (environments.data ?? []).find((env) => Number(env.id) === props.default_environment);
  const role = environment?.user_permission?.role_environment ?? environment?.role_environment;
  const canWrite = hasMinRole(role, "comment") && !isReadOnly;
  const cardId = Number(props.card_id);
  if (!cardId) return null;
  return <TaskWhatsAppConversation cardId={cardId} environmentId={props.default_environment} canWrite={canWrite} />;
}
