import type { AxiosProgressEvent } from "axios";
import { ApiError, apiErrorData, isCallFailure, toApiError } from "../../core/api";
import { chatApi, type ChatApi } from "./chat-api";
import { chatSchemas, wrapped } from "./chat-records";
import { messageForm, scheduledEditForm, uploadTotal, type OutgoingMessage, type ScheduledEdit } from "./message-forms";

export interface UploadProgress {
  loaded: number;
  total: number;
}

/** Used on `chatApi` directly; the wrapper builds its own bodies for the multipart three. */
const UNWRAPPED = ["toggleList", "linkCard", "updateChatsStyle", "sendMessage", "scheduleMessage", "updateScheduledMessage"] as const;
type Plain = Omit<ChatApi, (typeof UNWRAPPED)[number]>;

const COMPANY_WEBHOOK_METHODS = new Set<string>([
  "listEnterpriseWebhooks",
  "createEnterpriseWebhook",
  "getEnterpriseWebhook",
  "updateEnterpriseWebhook",
  "deleteEnterpriseWebhook",
  "regenerateEnterpriseWebhook",
]);

/** The one error shape; company webhooks name their refusal in `error` when `message` is missing. */
export function chatError(method: string, failure: unknown): ApiError {
  const error = toApiError(failure);
  if (!COMPANY_WEBHOOK_METHODS.has(method) || !isCallFailure(failure)) return error;
  const body = apiErrorData(failure) as { message?: unknown; error?: unknown } | undefined;
  const hasMessage = typeof body?.message === "string" && body.message !== "";
  if (hasMessage || typeof body?.error !== "string" || body.error === "") return error;
  return new ApiError(error.status, body.error, { errors: error.errors });
}

async function guarded<T>(method: string, run: () => Promise<T>): Promise<T> {
  try {
    return await run();
  } catch (failure) {
    throw chatError(method, failure);
  }
}

/**
 * Every chat call with failures as `ApiError`; the records the chat screens
 * read are parsed once here.
 */
export function createChatService(api: ChatApi) {
  const plain = Object.fromEntries(
    (Object.keys(api) as (keyof ChatApi)[])
      .filter((name): name is keyof Plain => !(UNWRAPPED as readonly string[]).includes(name))
      .map((name) => [name, (...args: unknown[]) => guarded(name, () => (api[name] as (...a: unknown[]) => Promise<unknown>)(...args))]),
  ) as Plain;

  return {
    ...plain,
    getChat: (chatId: string | number, enterpriseUuid?: string) =>
      guarded("getChat", async () => wrapped(chatSchemas().chatDetailSchema).parse(await api.getChat(chatId, enterpriseUuid))),
    listChats: () => guarded("listChats", async () => wrapped(chatSchemas().chatListSchema).parse(await api.listChats())),
    listDirectories: () => guarded("listDirectories", async () => wrapped(chatSchemas().chatListSchema).parse(await api.listDirectories())),
    listChatMessages: (call: Parameters<ChatApi["listChatMessages"]>[0]) =>
      guarded("listChatMessages", async () => chatSchemas().messagePageSchema.parse(await api.listChatMessages(call))),
    listChatFiles: (call: Parameters<ChatApi["listChatFiles"]>[0]) => guarded("listChatFiles", async () => chatSchemas().chatFilesPageSchema.parse(await api.listChatFiles(call))),

    /** Sends a message; progress is reported against the bytes of its files. */
    sendMessage: (message: OutgoingMessage, onProgress?: (progress: UploadProgress) => void) =>
      guarded("sendMessage", async () => {
        const total = uploadTotal(message.body.content);
        const report = onProgress
          ? (event: AxiosProgressEvent) => onProgress({ loaded: (event.total ? event.loaded / event.total : 1) * total, total })
          : undefined;
        return wrapped(chatSchemas().chatMessageSchema).parse(await api.sendMessage(message.params.chat_id, messageForm(message), report));
      }),

    scheduleMessage: (message: OutgoingMessage) =>
      guarded("scheduleMessage", () => api.scheduleMessage(message.params.chat_id, messageForm(message))),

    getScheduledMessages: (chatId: string | number) =>
      guarded("getScheduledMessages", async () => chatSchemas().scheduledListSchema.parse(await api.getScheduledMessages(chatId)).data),
    getAllScheduledMessages: () => guarded("getAllScheduledMessages", async () => chatSchemas().scheduledListSchema.parse(await api.getAllScheduledMessages()).data),

    updateScheduledMessage: (id: string | number, edit: ScheduledEdit) =>
      guarded("updateScheduledMessage", () => api.updateScheduledMessage(id, scheduledEditForm(edit))),
  };
}

export type ChatService = ReturnType<typeof createChatService>;

export const chatService: ChatService = createChatService(chatApi);
