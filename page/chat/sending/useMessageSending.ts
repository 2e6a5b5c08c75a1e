import { useQueryClient } from "@tanstack/react-query";
import { useMemo } from "react";
import { useAuth } from "../../auth";
import { i18n } from "../../core/translations";
import { toast } from "../../core/ui/toast";
import { chatSchemas, wrapped, type ChatAuthor, type ChatMessage } from "../api/chat-records";
import { chatApi, type ChatApi } from "../api/chat-api";
import { chatService } from "../api/chat-service";
import type { OutgoingContent } from "../api/message-forms";
import { copyText } from "../text/copy-text";
import { useChatContext } from "../chat-context";
import { chatMessagesKey, patchChatMessage, type MessageList } from "../messages/message-cache";
import { outgoingMessages } from "../messages/outgoing";
import {
  deleteMessage,
  deliver,
  discard,
  editMessage,
  forwardMessage,
  optimisticMessage,
  type Forward,
  type Mention,
  type SendingContext,
  type SendingService,
} from "./message-sending";

/** What the card creation dialog is asked for; the host passes the cards feature's opener. */
export interface CreateTaskRequest {
  initialTitle: string;
  onCreated: (created: { cardId: number | null }) => void;
}
export type OpenCreateTask = (request: CreateTaskRequest) => void;

export type LinkCardService = Pick<ChatApi, "linkCard">;

/** Turns a message into a task; once the card exists it is linked to the message. */
export function createTaskFromMessage(
  context: Pick<SendingContext, "queryClient" | "chatId">,
  message: ChatMessage,
  open: OpenCreateTask,
  service: LinkCardService = chatApi,
): void {
  open({
    initialTitle: message.content.text ?? "",
    onCreated: ({ cardId }) => {
      if (cardId === null) return;
      service
        .linkCard(message.id, cardId)
        .then((answer: unknown) => {
          const linked = wrapped(chatSchemas().chatMessageSchema).safeParse(answer);
          if (!linked.success) return;
          context.queryClient.setQueryData<MessageList>(chatMessagesKey(context.chatId), (list) => patchChatMessage(list, message.id, linked.data.data));
        })
        .catch(() => toast.error(i18n.t("chat_page.messages.link_task_error", "Não foi possível vincular a tarefa à mensagem")));
    },
  });
}

export async function copyMessage(message: ChatMessage): Promise<void> {
  const text = message.content.text?.trim();
  if (!text) return;
  try {
    await copyText(text);
    toast.success(i18n.t("chat_page.messages.copied", "Mensagem copiada"));
  } catch {
    toast.error(i18n.t("chat_page.messages.copy_error", "Não foi possível copiar"));
  }
}

export interface SendRequest {
  content: OutgoingContent;
  replyTo?: ChatMessage | null;
}

/** The message operations of one open chat. */
export function useMessageSending(chatId: string, service: SendingService = chatService) {
  const queryClient = useQueryClient();
  const { user } = useAuth();
  const { updateChat, currentChat } = useChatContext();

  return useMemo(() => {
    const context: SendingContext = { queryClient, chatId, store: outgoingMessages, service };
    const participantPhoto = currentChat?.participants.find((participant) => participant.user?.id === user?.id)?.user?.photo;
    const author: ChatAuthor = {
      id: Number(user?.id ?? 0),
      name: user?.name ?? "",
      email: user?.email ?? null,
      profile_picture: participantPhoto ?? user?.profile_picture ?? null,
    };
    return {
      /** Shows the message at once and sends it; a failure keeps it, marked, for retry or discard. */
      send: ({ content, replyTo }: SendRequest) => {
        const message = optimisticMessage({ content, author, replyTo });
        outgoingMessages.add(chatId, message);
        updateChat({ id: chatId, last_message: message, manually_unread: false, unread_messages: 0 });
        return deliver(context, message.id);
      },
      retry: (id: string) => deliver(context, id),
      discard: (id: string) => discard(context, id),
      edit: (id: string, text: string, mentions: Mention[]) => editMessage(context, id, text, mentions),
      remove: (id: string) => deleteMessage(context, id),
      forward: (request: Forward) => forwardMessage(service, request),
      copy: copyMessage,
      createTask: (message: ChatMessage, open: OpenCreateTask) => createTaskFromMessage(context, message, open),
    };
  }, [queryClient, chatId, service, currentChat, user, updateChat]);
}
