import { QueryClient } from "@tanstack/react-query";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { ApiError } from "../../core/api";
import type { ChatMessage, MessagePage } from "../api/chat-records";
import { chatMessagesKey, timelineSequence, type MessageList } from "../messages/message-cache";
import { OutgoingStore } from "../messages/outgoing";
import { applyMessageEvent } from "../messages/timeline-events";
import {
  canChange,
  deleteMessage,
  deliver,
  discard,
  editMessage,
  fileProgress,
  forwardMessage,
  optimisticMessage,
  temporaryId,
  type SendingContext,
  type SendingService,
} from "./message-sending";
import { createTaskFromMessage } from "./useMessageSending";

const toasts = vi.hoisted(() => ({ error: vi.fn(), success: vi.fn() }));
vi.mock("../../core/ui/toast", () => ({ toast: toasts }));

const ME = { id: 1, name: "Eu" };
const stored = (id: string, extra: Partial<ChatMessage> = {}): ChatMessage => ({
  id,
  chat_id: "7",
  content: { text: `m${id}`, medias: [] },
  author: ME,
  sent_at: new Date().toISOString(),
  reactions: {},
  ...extra,
});
const page = (messages: ChatMessage[]): MessagePage => ({ data: { paginate: { data: messages, current_page: 1, last_page: 3 } } });

function setup(service: Partial<SendingService> = {}) {
  const queryClient = new QueryClient();
  // three pages of history
  queryClient.setQueryData<MessageList>(chatMessagesKey("7"), { pages: [page([stored("30")]), page([stored("20")]), page([stored("10")])], pageParams: [undefined, "30", "20"] });
  const store = new OutgoingStore();
  const context: SendingContext = { queryClient, chatId: "7", store, service: service as SendingService };
  const cached = () => timelineSequence(queryClient.getQueryData(chatMessagesKey("7")), Date.now());
  const shown = () => [...cached(), ...store.list("7")].map((m) => m.id);
  return { queryClient, store, context, cached, shown };
}

beforeAll(() => {
  URL.createObjectURL = vi.fn(() => "blob:local");
  URL.revokeObjectURL = vi.fn();
});
afterEach(() => vi.clearAllMocks());

describe("sending", () => {
  it("makes temporary ids that differ within one millisecond", () => {
    expect(temporaryId(1700, 0.123456789)).toMatch(/^temp-1700-[0-9a-z]{8}$/);
    expect(temporaryId(1700, 0.5)).not.toBe(temporaryId(1700, 0.25));
  });

  it.each(["answer first", "push first"])("replaces the optimistic entry once when the answer and the push both arrive (%s)", async (order) => {
    let answer!: (value: { data: ChatMessage }) => void;
    const sendMessage = vi.fn((_call: unknown) => new Promise<{ data: ChatMessage }>((resolve) => (answer = resolve)));
    const { store, context, shown, cached } = setup({ sendMessage } as unknown as SendingService);
    const message = optimisticMessage({ content: { text: "oi" }, author: ME, id: "temp-1-aaaaaaaa" });
    store.add("7", message);
    const sending = deliver(context, message.id);
    expect(shown()).toEqual(["10", "20", "30", "temp-1-aaaaaaaa"]);
    expect(sendMessage.mock.calls[0]![0]).toMatchObject({ body: { client_id: "temp-1-aaaaaaaa" } });
    const confirmed = stored("31", { content: { text: "oi", medias: [] }, client_id: "temp-1-aaaaaaaa" });
    const push = () => applyMessageEvent({ queryClient: context.queryClient, chatId: "7", store, currentChatId: "7" }, "chat.message.sent", confirmed as never);
    if (order === "push first") push();
    answer({ data: confirmed });
    await sending;
    if (order === "answer first") push();
    expect(shown()).toEqual(["10", "20", "30", "31"]);
    // at the end of page 1
    expect(context.queryClient.getQueryData<MessageList>(chatMessagesKey("7"))!.pages[0]!.data.paginate.data.map((m) => m.id)).toEqual(["30", "31"]);
    expect(cached()).toHaveLength(4);
  });

  it("keeps a failed message with retry and discard; the retry sends the same content again", async () => {
    const file = new File(["abc"], "a.png", { type: "image/png" });
    const sendMessage = vi.fn().mockRejectedValueOnce(new ApiError(500, "boom")).mockResolvedValueOnce({ data: stored("31", { client_id: "temp-1-aaaaaaaa" }) });
    const { store, context, shown } = setup({ sendMessage } as unknown as SendingService);
    store.add("7", optimisticMessage({ content: { text: "oi", medias: [file] }, author: ME, id: "temp-1-aaaaaaaa" }));
    expect(await deliver(context, "temp-1-aaaaaaaa")).toBe(false);
    expect(toasts.error).toHaveBeenCalledWith("Erro ao enviar mensagem");
    expect(store.find("7", "temp-1-aaaaaaaa")).toMatchObject({ _failed: true, content: { text: "oi" } });
    expect(await deliver(context, "temp-1-aaaaaaaa")).toBe(true);
    expect(sendMessage.mock.calls[1]![0]).toMatchObject({ body: { content: { text: "oi", medias: [file] }, client_id: "temp-1-aaaaaaaa" } });
    expect(shown()).toEqual(["10", "20", "30", "31"]);

    store.add("7", optimisticMessage({ content: { text: "de novo", medias: [file] }, author: ME, id: "temp-2-bbbbbbbb" }));
    discard(context, "temp-2-bbbbbbbb");
    expect(store.list("7")).toEqual([]);
    expect(URL.revokeObjectURL).toHaveBeenCalledWith("blob:local");
  });

  it("reports each file's share of the upload", () => {
    expect(fileProgress([1000, 3000], 0.5)).toEqual([
      { _progress: 100, _queued: false, _done: true },
      { _progress: 33, _queued: false, _done: false },
    ]);
    expect(fileProgress([1000, 3000], 0.1)[1]).toEqual({ _progress: 0, _queued: true, _done: false });
    expect(fileProgress([0], 0)).toEqual([{ _progress: 0, _queued: true, _done: false }]);
  });
});

describe("editing and deleting", () => {
  const now = Date.now();
  it.each([
    ["own, 4 minutes old", stored("1", { sent_at: new Date(now - 240_000).toISOString() }), true],
    ["own, 5 minutes old", stored("1", { sent_at: new Date(now - 300_000).toISOString() }), false],
    ["someone else's", stored("1", { author: { id: 2, name: "Bia" } }), false],
    ["deleted", stored("1", { deleted_at: "2026-03-02 10:00:00" }), false],
  ])("may be changed: %s", (_name, message, expected) => {
    expect(canChange(message, ME.id, now)).toBe(expected);
  });

  it("sends an edit with its mentions; a refusal after the window restores the old text", async () => {
    const updateMessage = vi.fn().mockResolvedValueOnce({}).mockRejectedValueOnce(new ApiError(403, "late"));
    const { context, cached } = setup({ updateMessage } as unknown as SendingService);
    expect(await editMessage(context, "30", "  nova  ", [{ user_id: 4 }])).toBe(true);
    expect(updateMessage).toHaveBeenCalledWith({ params: { message_id: "30" }, body: { content: { text: "nova" }, mentions: [{ user_id: 4 }] } });
    expect(cached().at(-1)!.content.text).toBe("nova");
    expect(await editMessage(context, "30", "tarde", [])).toBe(false);
    expect(cached().at(-1)).toMatchObject({ content: { text: "nova" } });
    expect(toasts.error).toHaveBeenCalledWith("Não é mais possível editar — passou de 5 minutos");
  });

  it("marks a message deleted at once and puts it back when the service refuses", async () => {
    const remove = vi.fn().mockRejectedValueOnce(new ApiError(403, "no"));
    const { context, cached } = setup({ deleteMessage: remove } as unknown as SendingService);
    const deleting = deleteMessage(context, "20");
    expect(cached()[1]!.deleted_at).toBeTruthy();
    expect(await deleting).toBe(false);
    expect(cached()[1]!.deleted_at).toBeNull();
    expect(toasts.error).toHaveBeenCalledWith("Erro ao excluir mensagem");
  });
});

describe("forwarding and tasks", () => {
  it("forwards to several chats with a comment and names the count", async () => {
    const forward = vi.fn().mockResolvedValue({});
    expect(await forwardMessage({ forwardMessage: forward } as never, { messageId: "30", chatIds: ["8", "9"], comment: "  veja  " })).toBe(true);
    expect(forward).toHaveBeenCalledWith({ params: { message_id: "30" }, body: { chat_ids: ["8", "9"], content: { text: "veja", medias: undefined } } });
    expect(toasts.success).toHaveBeenCalledWith("Mensagem encaminhada para 2 chats");
    forward.mockRejectedValueOnce(new ApiError(422, ""));
    expect(await forwardMessage({ forwardMessage: forward } as never, { messageId: "30", chatIds: ["8"] })).toBe(false);
    expect(toasts.error).toHaveBeenCalledWith("Erro ao encaminhar");
  });

  it("creates a task from the text and links the new card to the message", async () => {
    const { context, cached } = setup();
    const linkCard = vi.fn().mockResolvedValue({ data: { ...stored("30"), linked_cards: [{ uuid: "c-1", title: "m30" }] } });
    const open = vi.fn();
    createTaskFromMessage(context, cached().at(-1)!, open, { linkCard });
    expect(open.mock.calls[0]![0].initialTitle).toBe("m30");
    open.mock.calls[0]![0].onCreated({ cardId: 55 });
    await vi.waitFor(() => expect(cached().at(-1)!.linked_cards).toEqual([{ uuid: "c-1", title: "m30" }]));
    expect(linkCard).toHaveBeenCalledWith("30", 55);
  });

  it("leaves the message as it was and says so when the link fails, and links nothing for a card without an id", async () => {
    const { context, cached } = setup();
    const linkCard = vi.fn().mockRejectedValue(new ApiError(404, "Card não encontrado."));
    const open = vi.fn();
    const before = cached().at(-1)!;
    createTaskFromMessage(context, before, open, { linkCard });
    open.mock.calls[0]![0].onCreated({ cardId: null });
    expect(linkCard).not.toHaveBeenCalled();
    open.mock.calls[0]![0].onCreated({ cardId: 56 });
    await vi.waitFor(() => expect(toasts.error).toHaveBeenCalledWith("Não foi possível vincular a tarefa à mensagem"));
    expect(cached().at(-1)).toEqual(before);
  });
});
