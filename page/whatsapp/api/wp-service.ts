import { z } from "zod";
import { apiClient, toApiError, type ApiClient } from "../../core/api";
import { wpAdminSchemas, wpLeadParams, type WpAttachment, type WpLeadFilters } from "./wp-admin-records";
import type { WpContactPage, WpNumber, WpThreadPage } from "./wp-records";

type Id = string | number;

/** Path segments from the address bar or from records are encoded so they cannot change the path. */
const segment = (id: Id) => encodeURIComponent(String(id));

const conversationPath = (numberId: Id, conversationId: Id) =>
  `/wp/numbers/${segment(numberId)}/conversations/${segment(conversationId)}`;

export interface SendAnswer {
  data?: { id?: Id; status?: unknown; client_message_id?: string | null };
}

export interface NumberFields {
  name: string;
  phone_number: string;
  environment_id: number;
  default_pipeline_id: number | null;
  send_attendant_name?: boolean;
}

/** A template's attachment: a new file, or one already stored (kept by its address). */
export type TemplateAttachmentInput = { type: WpAttachment["type"]; caption?: string } & ({ file: File | Blob } | { url: string });

export interface TemplateFields {
  title?: string;
  content?: string;
  attachments?: TemplateAttachmentInput[];
}

/** A list answer under `data`; a missing list reads as empty. */
const listOf = <S extends z.ZodType>(item: S) => z.object({ data: z.array(item).nullish().transform((rows) => rows ?? []) });

/** The scope header of the environment a report is read for. */
const environmentHeader = (environmentUuid?: string | null) => (environmentUuid ? { headers: { "X-Environment-Id": environmentUuid } } : {});

function templateForm(fields: TemplateFields, method?: "PUT"): FormData {
  const form = new FormData();
  if (method) form.append("_method", method);
  if (fields.title !== undefined) form.append("title", fields.title);
  if (fields.content !== undefined) form.append("content", fields.content);
  (fields.attachments ?? []).forEach((attachment, index) => {
    if ("file" in attachment) form.append(`attachments[${index}][file]`, attachment.file);
    else form.append(`attachments[${index}][url]`, attachment.url);
    form.append(`attachments[${index}][type]`, attachment.type);
    if (attachment.caption) form.append(`attachments[${index}][caption]`, attachment.caption);
  });
  return form;
}

export interface EditAnswer {
  data?: { content?: string; edited_at?: string | null };
}

export type MediaBody =
  | { url: string; type: string; caption?: string; fileName?: string; mimetype?: string }
  | { type: string; file?: File | Blob; caption?: string; clientMessageId?: string };

function mediaBody(body: MediaBody): FormData | Record<string, string> {
  if ("url" in body) return Object.fromEntries(Object.entries(body).filter((entry): entry is [string, string] => typeof entry[1] === "string"));
  const form = new FormData();
  // The kind goes before the file: the service applies its size limit as the file streams in.
  form.append("type", body.type);
  if (body.clientMessageId) form.append("client_message_id", body.clientMessageId);
  if (body.caption) form.append("caption", body.caption);
  if (body.file) form.append("file", body.file);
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

  /** A call whose answer is parsed into its record before a screen sees it. */
  async function parsed<S extends z.ZodType>(schema: S, run: () => Promise<{ data: unknown }>): Promise<z.output<S>> {
    return schema.parse(await call(run));
  }

  return {
    getNumbers: () => call<{ data: WpNumber[] }>(() => client.get("/wp/numbers")),

    createNumber: (fields: Omit<NumberFields, "send_attendant_name">) =>
      call<{ data: WpNumber }>(() => client.post("/wp/numbers", fields)),

    updateNumber: (numberId: Id, fields: NumberFields) => call<unknown>(() => client.put(`/wp/numbers/${segment(numberId)}`, fields)),

    deleteNumber: (numberId: Id) => call<unknown>(() => client.delete(`/wp/numbers/${segment(numberId)}`)),

    getQrCode: (numberId: Id) =>
      call<{ data: unknown }>(() => client.get(`/wp/numbers/${segment(numberId)}/qr`)).then((answer) => ({ data: wpAdminSchemas().wpQrCodeSchema.parse(answer.data) })),

    disconnectNumber: (numberId: Id) => call<unknown>(() => client.post(`/wp/numbers/${segment(numberId)}/disconnect`)),

    reconnectNumber: (numberId: Id) =>
      parsed(wpAdminSchemas().wpReconnectSchema, () => client.post(`/wp/numbers/${segment(numberId)}/reconnect`, undefined, { timeout: 30_000 })),

    startConversation: async (numberId: Id, body: { card_id: Id; message: string; phone: string }) => {
      try {
        return (await client.post(`/wp/numbers/${segment(numberId)}/conversations/start`, body)).data as unknown;
      } catch (failure) {
        const message = toApiError(failure).message;
        throw { message: message && message !== "Erro desconhecido" ? message : "Erro ao iniciar conversa" };
      }
    },

    updateConversationStatus: (numberId: Id, conversationId: Id, status: "resolved" | "open") =>
      call<unknown>(() => client.put(`${conversationPath(numberId, conversationId)}/status`, { status })),

    scheduleWpMessage: (numberId: Id, conversationId: Id, body: { type: string; content?: string; file?: File | Blob; scheduledAt: Date }) => {
      const form = new FormData();
      form.append("type", body.type);
      if (body.content) form.append("content", body.content);
      if (body.file) form.append("file", body.file);
      form.append("scheduled_at", body.scheduledAt.toISOString());
      return call<unknown>(() => client.post(`${conversationPath(numberId, conversationId)}/scheduled-messages`, form, multipart));
    },

    getScheduledWpMessages: (numberId: Id, conversationId: Id) =>
      parsed(listOf(wpAdminSchemas().wpScheduledMessageSchema), () => client.get(`${conversationPath(numberId, conversationId)}/scheduled-messages`)),

    cancelScheduledWpMessage: (numberId: Id, conversationId: Id, scheduledId: Id) =>
      call<unknown>(() => client.delete(`${conversationPath(numberId, conversationId)}/scheduled-messages/${segment(scheduledId)}`)),

    sendScheduledWpMessageNow: (numberId: Id, conversationId: Id, scheduledId: Id) =>
      call<unknown>(() => client.post(`${conversationPath(numberId, conversationId)}/scheduled-messages/${segment(scheduledId)}/send-now`)),

    createMessageDefault: (numberId: Id, fields: TemplateFields) => {
      const path = `/wp/numbers/${segment(numberId)}/standard-messages`;
      const hasFiles = (fields.attachments ?? []).length > 0;
      return call<{ data: unknown }>(() =>
        hasFiles ? client.post(path, templateForm(fields), multipart) : client.post(path, { title: fields.title, content: fields.content }),
      ).then((answer) => ({ data: wpAdminSchemas().wpStandardMessageSchema.parse(answer.data) }));
    },

    updateStandardMessage: (numberId: Id, templateId: Id, fields: TemplateFields) => {
      const path = `/wp/numbers/${segment(numberId)}/standard-messages/${segment(templateId)}`;
      if (fields.attachments === undefined) return call<unknown>(() => client.put(path, fields));
      return call<unknown>(() => client.post(path, templateForm(fields, "PUT"), multipart));
    },

    deleteMessageDefault: (numberId: Id, templateId: Id) =>
      call<{ message?: string }>(() => client.delete(`/wp/numbers/${segment(numberId)}/standard-messages/${segment(templateId)}`)),

    getStandardMessages: (numberId: Id) =>
      parsed(listOf(wpAdminSchemas().wpStandardMessageSchema), () => client.get(`/wp/numbers/${segment(numberId)}/standard-messages`)),

    getListMessageDefault: () => parsed(listOf(wpAdminSchemas().wpStandardMessageSchema), () => client.get("/wp/standard-messages")),

    getWhatsappLeads: (numberId: Id, filters: WpLeadFilters, page = 1, perPage = 30, environmentUuid?: string | null) =>
      parsed(wpAdminSchemas().wpLeadsAnswerSchema, () =>
        client.get(`/wp/numbers/${segment(numberId)}/reports/leads`, { params: wpLeadParams(filters, page, perPage), ...environmentHeader(environmentUuid) }),
      ),

    getAutomations: (numberId: Id) => parsed(listOf(wpAdminSchemas().wpAutomationSchema), () => client.get(`/wp/numbers/${segment(numberId)}/automations`)),

    updateAutomation: (numberId: Id, type: string, body: { enabled: boolean; config: Record<string, unknown> }) =>
      call<unknown>(() => client.put(`/wp/numbers/${segment(numberId)}/automations/${segment(type)}`, body)),

    getReports: (numberId: Id, days = 30, environmentUuid?: string | null) =>
      call<{ data: unknown }>(() => client.get(`/wp/numbers/${segment(numberId)}/reports`, { params: { days }, ...environmentHeader(environmentUuid) })).then(
        (answer) => ({ data: wpAdminSchemas().wpReportSchema.parse(answer.data) }),
      ),

    getCardWpMessages: (cardId: Id, cursor?: string) =>
      call<Partial<WpThreadPage>>(() => client.get(`/cards/${segment(cardId)}/wp-messages`, cursor ? { params: { cursor } } : undefined)).then(
        // A page without data is kept as an empty page that says so, so the thread code always has messages to read.
        (page): WpThreadPage => (page.data ? (page as WpThreadPage) : { data: { messages: [], conversations: [], has_more: false, next_cursor: null, missing: true } }),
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

    sendWpText: (numberId: Id, conversationId: Id, content: string, clientMessageId?: string) =>
      call<SendAnswer>(() =>
        client.post(`${conversationPath(numberId, conversationId)}/text`, clientMessageId ? { content, client_message_id: clientMessageId } : { content }),
      ),

    replyWpMessage: (numberId: Id, conversationId: Id, messageId: Id, content: string, clientMessageId?: string) =>
      call<SendAnswer>(() =>
        client.post(
          `${conversationPath(numberId, conversationId)}/messages/${segment(messageId)}/reply`,
          clientMessageId ? { content, client_message_id: clientMessageId } : { content },
        ),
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

    sendWpAudio: (numberId: Id, conversationId: Id, file: File | Blob, clientMessageId?: string) => {
      const form = new FormData();
      if (clientMessageId) form.append("client_message_id", clientMessageId);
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
