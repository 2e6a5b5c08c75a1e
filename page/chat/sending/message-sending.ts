import type { QueryClient } from "@tanstack/react-query";
import { ApiError } from "../../core/api";
import { i18n } from "../../core/translations";
import { toast } from "../../core/ui/toast";
import type { ChatAuthor, ChatMessage } from "../api/chat-records";
import type { ChatService } from "../api/chat-service";
import type { OutgoingContent } from "../api/message-forms";
import { appendChatMessage, chatMessagesKey, findChatMessage, keepLocalUrls, patchChatMessage, type MessageList } from "../messages/message-cache";
import { messageTime } from "../messages/grouping";
import type { OutgoingMedia, OutgoingMessage, OutgoingStore } from "../messages/outgoing";

/** Own messages can be edited or taken back this long after sending. */
export const CHANGE_WINDOW_MS = 300_000;

export type SendingService = Pick<ChatService, "sendMessage" | "updateMessage" | "deleteMessage" | "forwardMessage">;

export interface SendingContext {
  queryClient: QueryClient;
  chatId: string;
  store: OutgoingStore;
  service: SendingService;
}

/** "temp-", the time and eight base-36 characters, so two messages of one millisecond still differ. */
export function temporaryId(now = Date.now(), random = Math.random()): string {
  return `temp-${now}-${random.toString(36).slice(2, 10).padEnd(8, "0")}`;
}

export function mediaKind(type: string): "image" | "video" | "audio" | "file" {
  if (type.startsWith("image/")) return "image";
  if (type.startsWith("video/")) return "video";
  if (type.startsWith("audio/")) return "audio";
  return "file";
}

/** The quote shown on a reply at once, taken from the answered message. */
export function parentPreview(target: ChatMessage) {
  return {
    id: target.id,
    text: target.content.text || null,
    content_type: "text",
    author: target.author
      ? { ...target.author, id: Number(target.author.id), name: target.author.name ?? "" }
      : null,
    deleted_at: target.deleted_at ?? null,
  };
}

export interface NewMessage {
  content: OutgoingContent;
  author: ChatAuthor;
  replyTo?: ChatMessage | null;
  now?: Date;
  id?: string;
}

export function optimisticMessage({ content, author, replyTo, now = new Date(), id = temporaryId(now.getTime()) }: NewMessage): OutgoingMessage {
  const medias: OutgoingMedia[] = (content.medias ?? []).map((file) => ({
    type: mediaKind(file.type),
    file,
    url: URL.createObjectURL(file),
    name: file.name,
    size: file.size,
    _queued: true,
    _progress: 0,
    _done: false,
  }));
  return {
    id,
    content: {
      text: content.text ?? "",
      medias: medias.map((media, index) => ({ id: `${id}-${index}`, url: media.url, type: media.type, name: media.name, size: media.size })),
      audio: content.audio
        ? { id: "temp-audio", url: URL.createObjectURL(content.audio), duration: content.audio_duration ?? null, size: content.audio.size }
        : null,
    },
    author,
    parent: replyTo ? parentPreview(replyTo) : null,
    sent_at: now.toISOString(),
    reactions: {},
    _pending: true,
    _medias: medias,
    _payload: content,
    _parentId: replyTo?.id ?? null,
  };
}

/**
 * Each file's share of an upload: files laid end to end by size (at least 1
 * byte each), the overall fraction read against their sum.
 */
export function fileProgress(sizes: readonly number[], fraction: number) {
  const weights = sizes.map((size) => Math.max(1, size));
  const sent = Math.min(1, Math.max(0, fraction)) * weights.reduce((sum, weight) => sum + weight, 0);
  let start = 0;
  return weights.map((weight) => {
    const progress = Math.min(100, Math.max(0, Math.round(((sent - start) / weight) * 100)));
    start += weight;
    return { _progress: progress, _queued: sent <= start - weight, _done: progress === 100 };
  });
}

const setList = (context: SendingContext, change: (list: MessageList | undefined) => MessageList | undefined) =>
  context.queryClient.setQueryData<MessageList>(chatMessagesKey(context.chatId), change);

/**
 * The service's copy takes the place of the one shown while sending, found by
 * the client id it echoes. Whichever of the answer and the push comes second
 * finds the id cached and adds nothing.
 */
export function confirmMessage(context: Pick<SendingContext, "queryClient" | "chatId" | "store">, stored: ChatMessage): void {
  const local = stored.client_id ? context.store.take(context.chatId, stored.client_id) : undefined;
  context.queryClient.setQueryData<MessageList>(chatMessagesKey(context.chatId), (list) => appendChatMessage(list, keepLocalUrls(stored, local)));
}

/** Sends (or sends again) an entry of the store; a failure leaves it there, marked failed. */
export async function deliver(context: SendingContext, id: string): Promise<boolean> {
  const entry = context.store.find(context.chatId, id);
  if (!entry) return false;
  context.store.update(context.chatId, id, (message) => ({ ...message, _failed: false }));
  const sizes = (entry._medias ?? []).map((media) => media.size);
  const onProgress =
    sizes.length > 0
      ? ({ loaded, total }: { loaded: number; total: number }) => {
          const shares = fileProgress(sizes, total === 0 ? 0 : loaded / total);
          context.store.update(context.chatId, id, (message) => ({
            ...message,
            _medias: (message._medias ?? []).map((media, index) => ({ ...media, ...shares[index] })),
          }));
        }
      : undefined;
  try {
    const answer = await context.service.sendMessage(
      { params: { chat_id: context.chatId }, body: { content: entry._payload ?? {}, parent_id: entry._parentId ?? null, client_id: id } },
      onProgress,
    );
    confirmMessage(context, { ...answer.data, client_id: answer.data.client_id ?? id });
    return true;
  } catch {
    context.store.update(context.chatId, id, (message) => ({ ...message, _failed: true }));
    toast.error(i18n.t("error_sending_message", "Erro ao enviar mensagem"));
    return false;
  }
}

/** Drops a failed message for good, with its local files. */
export function discard(context: Pick<SendingContext, "chatId" | "store">, id: string): void {
  const entry = context.store.take(context.chatId, id);
  for (const media of entry?._medias ?? []) URL.revokeObjectURL(media.url);
  if (entry?.content.audio?.url.startsWith("blob:")) URL.revokeObjectURL(entry.content.audio.url);
}

/** Whether the user may still edit or delete a message. */
export function canChange(message: ChatMessage, userId: number | undefined, now: number): boolean {
  if (userId === undefined || message.author?.id !== userId || message.deleted_at) return false;
  if ((message as Partial<OutgoingMessage>)._pending) return false;
  return now - messageTime(message.sent_at) < CHANGE_WINDOW_MS;
}

const windowMessage = () => i18n.t("chat_page.messages.edit_timeout", "Não é mais possível editar — passou de 5 minutos");

export interface Mention {
  user_id: number;
}

/** Saves an edit at once in the cache; a refusal puts the old text back. */
export async function editMessage(context: SendingContext, id: string, text: string, mentions: Mention[], now = new Date()): Promise<boolean> {
  const next = text.trim();
  const before = findChatMessage(context.queryClient.getQueryData<MessageList>(chatMessagesKey(context.chatId)), id);
  if (next === "" || !before) return false;
  setList(context, (list) => patchChatMessage(list, id, { content: { ...before.content, text: next }, edited_at: now.toISOString() }));
  try {
    await context.service.updateMessage({ params: { message_id: id }, body: { content: { text: next }, mentions } });
    return true;
  } catch (failure) {
    setList(context, (list) => patchChatMessage(list, id, { content: { ...before.content }, edited_at: before.edited_at ?? null }));
    toast.error(failure instanceof ApiError && failure.status === 403 ? windowMessage() : i18n.t("chat_page.messages.edit_error", "Erro ao editar mensagem"));
    return false;
  }
}

/** Starting an edit: refused with the window message once five minutes have passed. */
export function mayStartEdit(message: ChatMessage, now: number): boolean {
  if (now - messageTime(message.sent_at) < CHANGE_WINDOW_MS) return true;
  toast.error(windowMessage());
  return false;
}

export async function deleteMessage(context: SendingContext, id: string, now = new Date()): Promise<boolean> {
  const before = findChatMessage(context.queryClient.getQueryData<MessageList>(chatMessagesKey(context.chatId)), id);
  if (!before) return false;
  setList(context, (list) => patchChatMessage(list, id, { deleted_at: now.toISOString() }));
  try {
    await context.service.deleteMessage({ params: { message_id: id } });
    return true;
  } catch {
    setList(context, (list) => patchChatMessage(list, id, { deleted_at: before.deleted_at ?? null }));
    toast.error(i18n.t("chat_page.messages.delete_error", "Erro ao excluir mensagem"));
    return false;
  }
}

export interface Forward {
  messageId: string;
  chatIds: string[];
  comment?: string;
  files?: File[];
}

/** Forwards to every chat chosen; answers whether it went. */
export async function forwardMessage(service: Pick<ChatService, "forwardMessage">, { messageId, chatIds, comment, files }: Forward): Promise<boolean> {
  if (chatIds.length === 0) return false;
  const text = comment?.trim() || undefined;
  const medias = files && files.length > 0 ? files : undefined;
  try {
    await service.forwardMessage({ params: { message_id: messageId }, body: { chat_ids: chatIds, content: text || medias ? { text, medias } : {} } });
    toast.success(
      chatIds.length === 1
        ? i18n.t("chat_page.messages.forwarded_one", "Mensagem encaminhada")
        : i18n.t("chat_page.messages.forwarded_many", "Mensagem encaminhada para {{count}} chats", { count: chatIds.length }),
    );
    return true;
  } catch (failure) {
    toast.error(failure instanceof ApiError && failure.message ? failure.message : i18n.t("chat_page.messages.forward_error", "Erro ao encaminhar"));
    return false;
  }
}
