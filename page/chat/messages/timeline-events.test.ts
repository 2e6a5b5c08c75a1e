import { QueryClient } from "@tanstack/react-query";
import { describe, expect, it } from "vitest";
import type { ChatMessage, MessagePage } from "../api/chat-records";
import { chatMessagesKey, timelineSequence, type MessageList } from "./message-cache";
import { OutgoingStore, type OutgoingMessage } from "./outgoing";
import { applyMessageEvent } from "./timeline-events";

const message = (id: string, extra: Partial<ChatMessage> = {}): ChatMessage => ({
  id,
  chat_id: "7",
  content: { text: `m${id}`, medias: [{ id: `f${id}`, url: `https://files/${id}`, type: "image/png", name: "a.png", size: 3 }] },
  author: { id: 1, name: "Eu" },
  sent_at: "2026-03-02 09:00:00",
  reactions: {},
  ...extra,
});
const page = (messages: ChatMessage[]): MessagePage => ({ data: { paginate: { data: messages, current_page: 1, last_page: 1 } } });

function setup(messages: ChatMessage[]) {
  const queryClient = new QueryClient();
  queryClient.setQueryData<MessageList>(chatMessagesKey("7"), { pages: [page(messages)], pageParams: [undefined] });
  const store = new OutgoingStore();
  const target = { queryClient, chatId: "7", store, currentChatId: "7" };
  const ids = () => timelineSequence(queryClient.getQueryData(chatMessagesKey("7")), Date.now()).map((m) => m.id);
  const get = (id: string) => timelineSequence(queryClient.getQueryData(chatMessagesKey("7")), Date.now()).find((m) => m.id === id)!;
  return { target, store, ids, get };
}

describe("chat channel events on the message cache", () => {
  it("merges an edit's content over the cached one, keeping its files", () => {
    const { target, get } = setup([message("9")]);
    applyMessageEvent(target, "chat.message.updated", { id: "9", content: { text: "corrigida" }, edited_at: "2026-03-02 09:01:00" });
    expect(get("9").content).toMatchObject({ text: "corrigida", medias: [{ id: "f9" }] });
    expect(get("9").edited_at).toBe("2026-03-02 09:01:00");
  });

  it("replaces the sender's optimistic copy by the client id it echoes, never by equal text", () => {
    const { target, store, ids, get } = setup([message("1")]);
    const local = (id: string) => ({ ...message(id, { content: { text: "oi", medias: [{ id: "x", url: "blob:local", type: "image/png", name: "a", size: 1 }] } }), _pending: true }) as OutgoingMessage;
    store.add("7", local("temp-1-aaaaaaaa"));
    store.add("7", local("temp-2-bbbbbbbb"));
    applyMessageEvent(target, "chat.message.sent", { ...message("2", { content: { text: "oi", medias: [{ id: "s", url: "https://s", type: "image/png", name: "a", size: 1 }] } }), client_id: "temp-2-bbbbbbbb" });
    expect(store.list("7").map((m) => m.id)).toEqual(["temp-1-aaaaaaaa"]);
    expect(ids()).toEqual(["1", "2"]);
    expect(get("2").content.medias[0]!.url).toBe("blob:local");
    // the same id again changes nothing, not even the order
    const outcome = applyMessageEvent(target, "chat.message.sent", message("1"));
    expect(outcome?.added).toBe(false);
    expect(ids()).toEqual(["1", "2"]);
  });

  it("ignores a message of another chat and events for messages not cached", () => {
    const { target, ids } = setup([message("1")]);
    expect(applyMessageEvent(target, "chat.message.sent", message("5", { chat_id: "8" }))).toBeNull();
    applyMessageEvent(target, "chat.message.deleted", { message_id: "99" });
    expect(ids()).toEqual(["1"]);
  });
});
