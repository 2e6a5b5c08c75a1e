import { useState, type FormEvent } from "react";
import { ChatMessageText } from "../../chat";
import { Button, cn } from "../../core/ui";
import type { WpContact } from "../api/wp-records";
import { useWpContactMessages } from "../api/wp-queries";
import { useWpRealtime } from "../live/useWpRealtime";
import { buildThread, serverMessages, type LocalSentMessages, type SentQuote } from "../thread/thread-merge";
import { useMarkWpConversationRead } from "../thread/useMarkWpConversationRead";
import { useWpPresenceSignals } from "../thread/useWpPresenceSignals";
import { useWpSenders } from "../thread/useWpSenders";
import { DeliveryMark } from "./DeliveryMark";

interface WpThreadProps {
  enterpriseId: number | string;
  contact: WpContact;
}

/** One contact's conversation: the service's pages, what this page sent, kept current by push. */
export function WpThread({ enterpriseId, contact }: WpThreadProps) {
  const environmentId = contact.environment?.id as number | string | undefined;
  const thread = useWpContactMessages(environmentId, contact.id);
  const firstPage = thread.data?.pages[0]?.data;
  const numberId = firstPage?.number_id ?? contact.active_conversation?.wp_number_id;
  const conversationId = firstPage?.conversation_id ?? contact.active_conversation?.id;

  const [localSent, setLocalSent] = useState<LocalSentMessages>({});
  // A stable holder read while rendering the merge; the senders write it when a reply goes out.
  const [sentQuotes] = useState(() => ({ current: new Map<string, SentQuote>() }));
  const presence = useWpPresenceSignals(numberId, conversationId);
  const senders = useWpSenders({
    numberId,
    conversationId,
    setLocalSentMessages: setLocalSent,
    sentQuotedRef: sentQuotes,
    simulateTypingBeforeSend: presence.simulateTypingBeforeSend,
    invalidation: (key) => ({ environmentId, contactId: key }),
  });
  useWpRealtime({ enterpriseId, conversationId, environmentId, contactId: contact.id });
  useMarkWpConversationRead(numberId, conversationId, { environmentId, contactId: contact.id });

  const { messages } = buildThread(serverMessages(thread.data?.pages), localSent[contact.id] ?? [], sentQuotes.current);
  const [draft, setDraft] = useState("");

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const text = draft.trim();
    if (!text) return;
    setDraft("");
    presence.handleComposerTyping("");
    void senders.sendTextMessage(contact.id, text);
  };

  return (
    <section className="flex min-h-0 flex-1 flex-col" aria-label={`Conversa com ${contact.name}`}>
      <header className="border-b px-4 py-3">
        <h2 className="font-semibold">{contact.name}</h2>
        <p className="text-xs text-muted-foreground">{contact.phone}</p>
      </header>
      <ol className="flex min-h-0 flex-1 flex-col gap-2 overflow-y-auto bg-muted/40 p-4" data-testid="wp-thread">
        {messages.map((message) => (
          <li
            key={message.id}
            data-message-id={message.id}
            data-side={message.side}
            className={cn(
              "max-w-[70%] rounded-lg px-3 py-2 text-sm shadow-sm",
              message.isSystem ? "self-center bg-background text-xs text-muted-foreground" : message.side === "me" ? "self-end bg-emerald-100 dark:bg-emerald-900" : "self-start bg-background",
            )}
          >
            <ChatMessageText text={message.text} />
            <div className="mt-1 flex items-center justify-end gap-1 text-[11px] text-muted-foreground">
              <span>{message.time}</span>
              {message.side === "me" && !message.isSystem && <DeliveryMark message={message} />}
            </div>
          </li>
        ))}
      </ol>
      <form onSubmit={submit} className="flex gap-2 border-t p-3">
        <input
          className="flex-1 rounded-md border bg-background px-3 py-2 text-sm"
          placeholder="Digite uma mensagem"
          aria-label="Mensagem"
          value={draft}
          onChange={(event) => {
            setDraft(event.target.value);
            presence.handleComposerTyping(event.target.value);
          }}
        />
        <Button type="submit" disabled={!numberId || !conversationId || draft.trim() === ""}>
          Enviar
        </Button>
      </form>
    </section>
  );
}
