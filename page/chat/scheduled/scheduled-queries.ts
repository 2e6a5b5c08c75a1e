// Scheduled messages as the page caches them: one list per chat and one of
// all chats, refreshed after every change; an edit shows at once and is put
// back when the service refuses it.
import { useMutation, useQuery, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { chatService } from "../api/chat-service";
import type { ChatMedia, ScheduledMessage } from "../api/chat-records";
import type { OutgoingMessage, ScheduledEdit } from "../api/message-forms";

export const SCHEDULED_ROOT = "chat-scheduled-messages";

export const scheduledKey = (chatId?: string, chatIds?: readonly string[]) => [SCHEDULED_ROOT, chatId ?? "all", chatIds ?? []] as const;

export type ScheduledService = Pick<typeof chatService, "getScheduledMessages" | "getAllScheduledMessages">;

/**
 * The list of one chat, or of all chats; when the all-chats list fails, each
 * known chat's list is asked instead, a chat whose list fails adding nothing.
 */
export async function loadScheduled(service: ScheduledService, chatId?: string, chatIds?: readonly string[]): Promise<ScheduledMessage[]> {
  if (chatId) return service.getScheduledMessages(chatId);
  try {
    return await service.getAllScheduledMessages();
  } catch {
    if (!chatIds || chatIds.length === 0) return [];
    const lists = await Promise.all(
      chatIds.map((id) =>
        service.getScheduledMessages(id).then(
          (list) => list.map((message) => ({ ...message, chat_id: id })),
          () => [] as ScheduledMessage[],
        ),
      ),
    );
    return lists.flat();
  }
}

export function useScheduledMessages(chatId?: string, chatIds?: readonly string[]) {
  return useQuery({
    queryKey: scheduledKey(chatId, chatIds),
    queryFn: () => loadScheduled(chatService, chatId, chatIds),
    enabled: Boolean(chatId) || chatIds !== undefined,
  });
}

const refreshLists = (client: QueryClient) => client.invalidateQueries({ queryKey: [SCHEDULED_ROOT] });

export function useScheduleMessage() {
  const client = useQueryClient();
  return useMutation({ mutationFn: (message: OutgoingMessage) => chatService.scheduleMessage(message), onSuccess: () => refreshLists(client) });
}

export function useDeleteScheduledMessage() {
  const client = useQueryClient();
  return useMutation({ mutationFn: (id: string) => chatService.deleteScheduledMessage(id), onSuccess: () => refreshLists(client) });
}

export function useSendScheduledNow() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (id: string) => chatService.sendScheduledMessageNow(id),
    onSuccess: () => Promise.all([refreshLists(client), client.invalidateQueries({ queryKey: ["chat-messages"] })]),
  });
}

export interface ScheduledUpdate {
  id: string;
  edit: ScheduledEdit;
  /** What the list shows of the files until the service answers. */
  medias?: ChatMedia[];
}

/** The cached message with the change applied, pending again. */
export function withUpdate(message: ScheduledMessage, { edit, medias }: ScheduledUpdate): ScheduledMessage {
  return {
    ...message,
    content: { ...message.content, ...(edit.text !== undefined ? { text: edit.text } : {}), ...(medias ? { medias } : {}) },
    scheduled_at: edit.scheduled_at ?? message.scheduled_at,
    schedule_status: "pending",
  };
}

export function useUpdateScheduledMessage() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: ({ id, edit }: ScheduledUpdate) => chatService.updateScheduledMessage(id, edit),
    onMutate: async (update) => {
      await client.cancelQueries({ queryKey: [SCHEDULED_ROOT] });
      const saved = client.getQueriesData<ScheduledMessage[]>({ queryKey: [SCHEDULED_ROOT] });
      client.setQueriesData<ScheduledMessage[]>({ queryKey: [SCHEDULED_ROOT] }, (list) =>
        list?.map((message) => (message.id === update.id && message.schedule_status !== "sent" ? withUpdate(message, update) : message)),
      );
      return { saved };
    },
    onError: (_error, _update, context) => {
      for (const [key, list] of context?.saved ?? []) client.setQueryData(key, list);
    },
    onSettled: () => refreshLists(client),
  });
}
