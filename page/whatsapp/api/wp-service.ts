import { apiClient, toApiError, type ApiClient } from "../../core/api";
import type { WpContactPage, WpNumber, WpThreadPage } from "./wp-records";

type Id = string | number;

/** Path segments from the address bar or from records are encoded so they cannot change the path. */
const segment = (id: Id) => encodeURIComponent(String(id));

const conversationPath = (numberId: Id, conversationId: Id) =>
  `/wp/numbers/${segment(numberId)}/conversations/${segment(conversationId)}`;

export interface SendAnswer {
  data?: { id?: Id; status?: unknown };
}

export interface EditAnswer {
  data?: { content?: string; edited_at?: string | null };
}

export type MediaBody =
  | { url: string; type: string; caption?: string; fileName?: string; mimetype?: string }
  | { type: string; file?: File | Blob; caption?: string };

function mediaBody(body: MediaBody): FormData | Record<string, string> {
  if ("url" in body) return Object.fromEntries(Object.entries(body).filter((entry): entry is [string, string] => typeof entry[1] === "string"));
  const form = new FormData();
  form.append("type", body.type);
  if (body.file) form.append("file", body.file);
  if (body.caption) form.append("caption", body.caption);
  return form;
}

/** Leave the multipart content type for the browser, which adds the boundary. */
const multipart = { headers: { "Content-Type": "multipart/form-data" } };

export function createWhatsappService(client: ApiClient) {
  async function call<T>(run: () => Promise<{ data: T }>): Promise<T> {
    try {
      return (await run()).data;
    } catch (failure) {
      throw toApiError(failure);
    }
  }

  return {
    getNumbers: () => call<{ data: WpNumber[] }>(() => client.get("/wp/numbers")),

    getCardWpMessages: (cardId: Id, cursor?: string) =>
      call<WpThreadPage>(() =>
        client.get(`/cards/${segment(cardId)}/wp-messages`, cursor ? { params: { cursor } } : undefined),
      ),

    getListContacts: (page = 1, perPage = 30, status = "", search = "") => {
      const params: Record<string, string | number> = { page, per_page: perPage };
      if (status !== "" && status !== "all") params.status = status;
      if (search.trim() !== "") params.search = search.trim();
      return call<WpContactPage>(() => client.get("/wp/contacts", { params }));
    },

    getListMessagesContacts: (environmentId: Id, contactId: Id, cursor?: string) =>
      call<WpThreadPage>(() =>
        client.get(`/environment/${segment(environmentId)}/wp/contact/${segment(contactId)}/messages`, {
          params: cursor ? { per_page: 20, cursor } : { per_page: 20 },
        }),
      ),

    sendWpText: (numberId: Id, conversationId: Id, content: string) =>
      call<SendAnswer>(() => client.post(`${conversationPath(numberId, conversationId)}/text`, { content })),

    replyWpMessage: (numberId: Id, conversationId: Id, messageId: Id, content: string) =>
      call<SendAnswer>(() =>
        client.post(`${conversationPath(numberId, conversationId)}/messages/${segment(messageId)}/reply`, { content }),
      ),

    editWpMessage: (numberId: Id, conversationId: Id, messageId: Id, content: string) =>
      call<EditAnswer>(() =>
        client.patch(`${conversationPath(numberId, conversationId)}/messages/${segment(messageId)}`, { content }),
      ),

    reactToWpMessage: (numberId: Id, conversationId: Id, messageId: Id, reaction: string) =>
      call<unknown>(() =>
        client.put(`${conversationPath(numberId, conversationId)}/messages/${segment(messageId)}/reaction`, { reaction }),
      ),

    sendWpMedia: (numberId: Id, conversationId: Id, body: MediaBody) => {
      const payload = mediaBody(body);
      return call<SendAnswer>(() =>
        client.post(
          `${conversationPath(numberId, conversationId)}/media`,
          payload,
          payload instanceof FormData ? multipart : undefined,
        ),
      );
    },

    sendWpAudio: (numberId: Id, conversationId: Id, file: File | Blob) => {
      const form = new FormData();
      form.append("file", file);
      return call<SendAnswer>(() => client.post(`${conversationPath(numberId, conversationId)}/audio`, form, multipart));
    },

    markConversationRead: (numberId: Id, conversationId: Id) =>
      call<unknown>(() => client.post(`${conversationPath(numberId, conversationId)}/read`)),

    setConversationTyping: (numberId: Id, conversationId: Id, isTyping: boolean) =>
      call<unknown>(() => client.post(`${conversationPath(numberId, conversationId)}/typing`, { is_typing: isTyping })),

    setConversationRecording: (numberId: Id, conversationId: Id, isRecording: boolean) =>
      call<unknown>(() =>
        client.post(`${conversationPath(numberId, conversationId)}/recording`, { is_recording: isRecording }),
      ),
  };
}

export type WhatsappService = ReturnType<typeof createWhatsappService>;

export const whatsappService: WhatsappService = createWhatsappService(apiClient);
