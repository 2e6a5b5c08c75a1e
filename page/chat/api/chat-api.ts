import type { AxiosProgressEvent } from "axios";
import { apiClient, type ApiClient } from "../../core/api";

type Id = string | number;
type Body = Record<string, unknown>;

/** The arguments of the methods that take one object. */
export interface ChatCall<P extends Record<string, Id>, B = Body, Q = Record<string, unknown>> {
  params: P;
  body?: B;
  query?: Q;
}

export interface ForwardBody {
  chat_ids: Id[];
  content: { text?: string; medias?: File[] };
}

export interface ChannelBody {
  name: string;
  visibility: "public" | "private";
  color: string;
  image?: File | null;
  members?: Id[];
}

const multipart = { headers: { "Content-Type": "multipart/form-data" } };
const data = <T>(answer: Promise<{ data: T }>) => answer.then((response) => response.data);

/** Forwarding: every target in order, then the text and the new files. */
export function forwardForm(body: ForwardBody): FormData {
  const form = new FormData();
  for (const id of body.chat_ids) form.append("chat_ids[]", String(id));
  if (body.content.text) form.append("content[text]", body.content.text);
  for (const file of body.content.medias ?? []) form.append("content[medias][]", file);
  return form;
}

export function channelForm(body: ChannelBody): FormData {
  const form = new FormData();
  form.append("name", body.name);
  form.append("visibility", body.visibility);
  form.append("color", body.color);
  if (body.image) form.append("image", body.image);
  for (const id of body.members ?? []) form.append("members[]", String(id));
  return form;
}

/** One plain method per chat endpoint; answers come back as the service sent them, errors unchanged. */
export function createChatApi(client: ApiClient) {
  return {
    getChat: (chatId: Id, enterpriseUuid?: string) =>
      data(client.get(`/chats/${chatId}`, enterpriseUuid ? { headers: { "X-Enterprise-Id": enterpriseUuid } } : undefined)),
    listChats: () => data(client.get("/chats")),
    listDirectories: () => data(client.get("/chats/directories")),
    getEnvironmentChat: (environmentId: Id) => data(client.get(`/environment/${environmentId}/chat`)),
    listChatMessages: ({ params, query }: ChatCall<{ chat_id: Id }, never, { page?: number; before_id?: Id; per_page?: number }>) =>
      data(client.get(`/chats/${params.chat_id}/messages`, { params: query })),
    listChatFiles: ({ params, query }: ChatCall<{ chat_id: Id }, never, { search?: string; filter?: string; per_page?: number; page?: number }>) =>
      data(client.get(`/chats/${params.chat_id}/files`, { params: query })),
    sendMessage: (chatId: Id, form: FormData, onUploadProgress?: (event: AxiosProgressEvent) => void) =>
      data(client.post(`/chats/${chatId}/messages`, form, { ...multipart, onUploadProgress })),
    // Favourite, hidden and reaction send the state wanted, so repeated or stale clicks end where the user meant.
    toggleFavorite: (chatId: Id, favorite: boolean) => data(client.post(`/chats/${chatId}/favorite`, { favorite })),
    toggleList: (chatId: Id, hidden: boolean) => data(client.post(`/chats/${chatId}/toggle-list`, { hidden })),
    markAsRead: ({ params, body }: ChatCall<{ chat_id: Id }, { message_id: Id }>) =>
      data(client.post(`/chats/${params.chat_id}/messages/read`, body)),
    markAsUnreadFrom: (chatId: Id, messageId: Id) =>
      data(client.post(`/chats/${chatId}/messages/unread-from`, { message_id: messageId })),
    sendTyping: ({ params, body }: ChatCall<{ chat_id: Id }, { is_typing: boolean }>) =>
      data(client.post(`/chats/${params.chat_id}/typing`, body)),
    deleteMessage: ({ params }: ChatCall<{ message_id: Id }>) => data(client.delete(`/chats/messages/${params.message_id}`)),
    updateMessage: ({ params, body }: ChatCall<{ message_id: Id }, { content: { text: string }; mentions?: { user_id: number }[] }>) =>
      data(client.put(`/chats/messages/${params.message_id}`, body)),
    forwardMessage: ({ params, body }: ChatCall<{ message_id: Id }, ForwardBody> & { body: ForwardBody }) =>
      data(client.post(`/chats/messages/${params.message_id}/forward`, forwardForm(body), multipart)),
    toggleReaction: ({ params, body }: ChatCall<{ message_id: Id }, { emoji: string; reacted: boolean }>) =>
      data(client.post(`/chats/messages/${params.message_id}/reactions`, body)),
    linkCard: (messageId: Id, cardId: Id) => data(client.post(`/chats/messages/${messageId}/link-card`, { card_id: cardId })),
    createDirect: ({ body }: { body: { user_id: number } }) => data(client.post("/chats/direct", body)),
    createChannel: ({ body }: { body: ChannelBody }) => data(client.post("/chats/channels", channelForm(body), multipart)),
    addChatMembers: ({ params, body }: ChatCall<{ chat_id: Id }, { user_ids: number[] }>) =>
      data(client.post(`/chats/${params.chat_id}/members`, body)),
    removeChatMember: ({ params }: ChatCall<{ chat_id: Id; user_id: Id }>) =>
      data(client.delete(`/chats/${params.chat_id}/members/${params.user_id}`)),
    updateChatMemberRole: ({ params, body }: ChatCall<{ chat_id: Id; user_id: Id }, { role: "owner" | "member" }>) =>
      data(client.patch(`/chats/${params.chat_id}/members/${params.user_id}/role`, body)),
    updateChatSettings: ({ params, body }: ChatCall<{ chat_id: Id }, { only_admins_can_post: boolean } | { visibility: "public" | "private" }>) =>
      data(client.patch(`/chats/${params.chat_id}/settings`, body)),
    updateChat: ({ params, body }: ChatCall<{ chat_id: Id }, { name: string }>) => data(client.patch(`/chats/${params.chat_id}`, body)),
    getChatWebhook: ({ params }: ChatCall<{ chat_id: Id }>) => data(client.get(`/chats/${params.chat_id}/webhook`)),
    createChatWebhook: ({ params, body }: ChatCall<{ chat_id: Id }>) => data(client.post(`/chats/${params.chat_id}/webhook`, body)),
    updateChatWebhook: ({ params, body }: ChatCall<{ chat_id: Id }>) => data(client.patch(`/chats/${params.chat_id}/webhook`, body)),
    deleteChatWebhook: ({ params }: ChatCall<{ chat_id: Id }>) => data(client.delete(`/chats/${params.chat_id}/webhook`)),
    regenerateChatWebhook: ({ params }: ChatCall<{ chat_id: Id }>) => data(client.post(`/chats/${params.chat_id}/webhook/regenerate`)),
    listEnterpriseWebhooks: ({ params }: ChatCall<{ enterprise_id: Id }>) => data(client.get(`/enterprise/${params.enterprise_id}/webhooks`)),
    createEnterpriseWebhook: ({ params, body }: ChatCall<{ enterprise_id: Id }>) =>
      data(client.post(`/enterprise/${params.enterprise_id}/webhooks`, body)),
    getEnterpriseWebhook: ({ params }: ChatCall<{ enterprise_id: Id; webhook_id: Id }>) =>
      data(client.get(`/enterprise/${params.enterprise_id}/webhooks/${params.webhook_id}`)),
    updateEnterpriseWebhook: ({ params, body }: ChatCall<{ enterprise_id: Id; webhook_id: Id }>) =>
      data(client.patch(`/enterprise/${params.enterprise_id}/webhooks/${params.webhook_id}`, body)),
    deleteEnterpriseWebhook: ({ params }: ChatCall<{ enterprise_id: Id; webhook_id: Id }>) =>
      data(client.delete(`/enterprise/${params.enterprise_id}/webhooks/${params.webhook_id}`)),
    regenerateEnterpriseWebhook: ({ params }: ChatCall<{ enterprise_id: Id; webhook_id: Id }>) =>
      data(client.post(`/enterprise/${params.enterprise_id}/webhooks/${params.webhook_id}/regenerate`)),
    scheduleMessage: (chatId: Id, form: FormData) => data(client.post(`/chats/${chatId}/messages/scheduled`, form, multipart)),
    getScheduledMessages: (chatId: Id) => data(client.get(`/chats/${chatId}/messages/scheduled`)),
    getAllScheduledMessages: () => data(client.get("/chats/messages/scheduled")),
    deleteScheduledMessage: (id: Id) => data(client.delete(`/chats/messages/scheduled/${id}`)),
    updateScheduledMessage: (id: Id, form: FormData) => data(client.patch(`/chats/messages/scheduled/${id}`, form, multipart)),
    sendScheduledMessageNow: (id: Id) => data(client.post(`/chats/messages/scheduled/${id}/send-now`)),
    updateChatsStyle: ({ body }: { body: { chats_style: unknown } }) => data(client.put("/chats/chats-style", body)),
  };
}

export type ChatApi = ReturnType<typeof createChatApi>;

export const chatApi: ChatApi = createChatApi(apiClient);
